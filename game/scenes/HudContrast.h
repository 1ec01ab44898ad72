#pragma once
// The level HUD's high-contrast look, following the player's option while the level runs: the dark
// see-through plates under the HUD's figures turn solid, their texts pure white with a thick black
// outline (well over 7:1 against the plate, over a bright sky as over a dark scene), the progress
// bar's track gets a white edge, and the other texts (button captions, the key hint) a thick black
// outline. Turned off, everything is as it was built.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine::ui {
class Text;
}

namespace game {

class HudContrast : public engine::Component {
public:
    // The HUD's parts: each plate (an image with the dark panel's face), each text under them, found
    // on the first frame.
    std::vector<engine::Ref<engine::GameObject>> roots;

    bool Shown() const { return shown_; }
    // The texts drawn on plates, and the plates (for tests).
    std::vector<engine::ui::Text*> PlatedTexts() const;
    std::vector<engine::ui::Image*> Plates() const;

protected:
    void Update() override;

private:
    struct TextLook {
        engine::Ref<engine::ui::Text> text;
        bool plated = false;
        engine::Vec4 color{1};
        float outlineWidth = 0;
        engine::Vec4 outlineColor{0};
        engine::Vec2 shadowOffset{0};
    };
    struct PlateLook {
        engine::Ref<engine::ui::Image> image;
        engine::ui::SpritePtr sprite, highContrast;  // as built, and the solid one
        engine::Vec4 color{1};
        bool plate = false;  // a plate under texts, not a bar's track
    };
    void Collect();
    void Apply(bool on);

    std::vector<TextLook> texts_;
    std::vector<PlateLook> plates_;
    bool collected_ = false, shown_ = false;
    int seenChanges_ = -1;
};

}  // namespace game

#pragma once
// The developer's overlay, toggled with F3: frame time, where it went (game, UI, draw plan, GL,
// present) and how many frames were drawn, objects, pending deferred calls and running sequences,
// physics bodies and what the renderer drew. F4 freezes the game (time scale 0) and F4 again thaws
// it, to look at a still frame. It survives scene loads.
#include <functional>

#include "app/FrameStages.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderList.h"

namespace engine::ui {
class Text;
}

namespace app {

class DebugOverlay : public engine::Component {
public:
    // Builds the overlay's canvas (hidden) in `world`; `renderStats` reads the last frame's draw figures
    // and `stages` where the last frame's time went (absent in a headless run).
    static DebugOverlay* Create(engine::World& world, std::function<engine::render::RenderStats()> renderStats,
                                std::function<FrameStages()> stages = {});

protected:
    void Update() override;

private:
    std::function<engine::render::RenderStats()> renderStats_;
    std::function<FrameStages()> stages_;
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::ui::Text> text_;
    double smoothedFrame_ = 1.0 / 60;
    float refresh_ = 0;
    // Sums over the frames since the figures were last shown.
    FrameStages stageSums_;
    int frames_ = 0, drawnFrames_ = 0;
    float renderScale_ = 1;   // of the last frame
    float frozenScale_ = -1;  // the time scale before F4 froze the game; negative: not frozen
};

}  // namespace app

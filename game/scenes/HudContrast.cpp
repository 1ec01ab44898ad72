#include "game/scenes/HudContrast.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/PlayerOptions.h"
#include "game/frontend/Theme.h"

namespace game {

using engine::GameObject;
using engine::Vec4;
using engine::ui::Image;
using engine::ui::Text;

namespace {

constexpr float kPlatedOutline = 3.5f;  // canvas units: about twice the HUD's usual
constexpr float kLooseOutline = 3.5f;

// Whether `o` or one of its parents up to (not including) `top` is on a plate or is a button.
bool Under(const GameObject& o, const GameObject& top, const std::vector<const GameObject*>& plates, bool& onButton) {
    onButton = false;
    for (const engine::Transform* t = &o.transform; t && &t->gameObject() != &top; t = t->Parent()) {
        const GameObject& g = t->gameObject();
        if (g.GetComponent<engine::ui::Button>()) onButton = true;
        for (const GameObject* p : plates)
            if (p == &g) return true;
    }
    return false;
}

}  // namespace

void HudContrast::Collect() {
    collected_ = true;
    const auto walk = [](GameObject& root, auto&& visit) -> void {
        std::vector<GameObject*> stack{&root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            visit(*o);
            for (int i = 0; i < o->transform.ChildCount(); ++i)
                stack.push_back(&o->transform.GetChild(i)->gameObject());
        }
    };
    for (const auto& root : roots) {
        if (!root) continue;
        std::vector<const GameObject*> plateObjects;
        walk(*root, [&](GameObject& o) {
            Image* image = o.GetComponent<Image>();
            if (!image) return;
            const bool plate = image->GetSprite() == Theme::DarkPanel();
            const bool track = image->GetSprite() == Theme::BarTrack();
            if (!plate && !track) return;
            plates_.push_back(
                {image, image->GetSprite(), plate ? Theme::SolidPlate() : Theme::SolidTrack(), image->Color(), plate});
            if (plate) plateObjects.push_back(&o);
        });
        walk(*root, [&](GameObject& o) {
            Text* text = o.GetComponent<Text>();
            if (!text) return;
            bool onButton = false;
            const bool plated = Under(o, *root, plateObjects, onButton) && !onButton;
            texts_.push_back({text, plated, text->Color(), text->style.outlineWidth, text->style.outlineColor,
                              text->style.shadowOffset});
        });
    }
}

void HudContrast::Apply(bool on) {
    shown_ = on;
    for (const PlateLook& p : plates_) {
        if (!p.image) continue;
        p.image->SetSprite(on ? p.highContrast : p.sprite);
        p.image->SetColor(on ? Vec4(1) : p.color);
    }
    for (const TextLook& t : texts_) {
        if (!t.text) continue;
        Text& text = *t.text;
        if (!on) {
            text.SetColor(t.color);
            text.style.outlineWidth = t.outlineWidth;
            text.style.outlineColor = t.outlineColor;
            text.style.shadowOffset = t.shadowOffset;
            continue;
        }
        // Plated figures go pure white; a caption keeps its colour and gets a black rim.
        if (t.plated) text.SetColor(Vec4(1));
        text.style.outlineWidth = t.plated ? kPlatedOutline : std::max(t.outlineWidth, kLooseOutline);
        text.style.outlineColor = Vec4(0, 0, 0, 1);
        text.style.shadowOffset = {0, 0};
    }
}

void HudContrast::Update() {
    const int changes = PlayerOptions::HighContrastChanges();
    if (collected_ && changes == seenChanges_) return;
    seenChanges_ = changes;
    if (!collected_) Collect();
    const bool on = PlayerOptions::HighContrast();
    if (on != shown_) Apply(on);
}

std::vector<Text*> HudContrast::PlatedTexts() const {
    std::vector<Text*> out;
    for (const TextLook& t : texts_)
        if (t.plated && t.text) out.push_back(t.text.Get());
    return out;
}

std::vector<Image*> HudContrast::Plates() const {
    std::vector<Image*> out;
    for (const PlateLook& p : plates_)
        if (p.plate && p.image) out.push_back(p.image.Get());
    return out;
}

}  // namespace game

#include "game/scenes/PrivacyAutopilot.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {

namespace {

engine::ui::Button* FindButton(engine::GameObject& root, std::string_view name) {
    for (int i = 0; i < root.transform.ChildCount(); ++i) {
        engine::GameObject& child = root.transform.GetChild(i)->gameObject();
        if (child.Name() == name)
            if (auto* b = child.GetComponent<engine::ui::Button>()) return b;
        if (auto* b = FindButton(child, name)) return b;
    }
    return nullptr;
}

}  // namespace

PrivacyAutopilot* PrivacyAutopilot::Attach(engine::GameObject& popup) {
    auto* pilot = popup.AddComponent<PrivacyAutopilot>();
    pilot->accept = FindButton(popup, "Accept");
    if (!pilot->accept) engine::log::Get("Ads").warn("the privacy popup has no Accept button for the autopilot");
    return pilot;
}

void PrivacyAutopilot::Update() {
    if (!accept) return;
    waited_ += world().time.UnscaledDeltaTime();
    if (waited_ < delaySeconds) return;
    waited_ = 0;
    engine::log::Get("Ads").info("autopilot accepts the privacy popup");
    accept->Press();
}

}  // namespace game

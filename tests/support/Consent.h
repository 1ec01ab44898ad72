#pragma once
// On a first launch the privacy popup covers the start scene and no ad network starts, nor does the
// analytics collect, until the player accepts it. Tests of what comes after that accept it first, with
// the popup's own button, as a player does.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/ads/AdScript.h"

namespace testing_support {

// Presses the privacy popup's ACCEPT when the popup is up; false when it is not (a returning player).
inline bool AcceptConsent() {
    game::AdScript* ads = game::AdScript::_instance.Get();
    if (!ads || !ads->privacyPopup || !ads->privacyPopup->ActiveInHierarchy()) return false;
    engine::Transform* panel = ads->privacyPopup->transform.Find("Panel");
    engine::Transform* accept = panel ? panel->Find("Accept") : nullptr;
    auto* button = accept ? accept->gameObject().GetComponent<engine::ui::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << "the privacy popup has no Accept button";
    if (!button) return false;
    button->Press();
    return true;
}

}  // namespace testing_support

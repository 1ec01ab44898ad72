#pragma once
// The pages' report to the ad controller that they are shown, made only while the controller exists
// (it is created in the start scene; a menu reached without it, as in tests of the menu alone,
// reports nothing).
#include "game/ads/AdScript.h"

namespace game {

inline void ReportPageShown(AdScript::myPage page, int levelNo) {
    if (AdScript::_instance) AdScript::_instance->RunActions(page, levelNo);
}

}  // namespace game

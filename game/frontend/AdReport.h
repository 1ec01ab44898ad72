#pragma once
// The pages' report to the ad controller that they are shown, made only while the controller exists
// (it is created in the start scene; a menu reached without it reports nothing). The report reaches
// the controller as soon as it offers RunActions; until then nothing is sent.
#if __has_include("game/ads/AdScript.h")
#include "game/ads/AdScript.h"
#endif

namespace game {

class AdScript;

template <class Ad>
concept ReceivesPageReports = requires(Ad& ad) {
    Ad::_instance;
    ad.RunActions(Ad::myPage::menu, 1);
};

// `page` is the controller's page number: 0 menu, 1 upgrade (the car page), 2 level selection.
template <class Ad = AdScript>
void ReportPageShown(int page, int levelNo) {
    if constexpr (ReceivesPageReports<Ad>) {
        if (Ad::_instance) Ad::_instance->RunActions(static_cast<decltype(Ad::myPage::menu)>(page), levelNo);
    }
}

}  // namespace game

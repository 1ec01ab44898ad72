/*
 * Connects the test buttons to single calls on the ad controller. Each button that needs the
 * controller fetches it anew through Controller, so a missing one costs a warning instead of a
 * crash.
 */
#include "game/ads/AdsetupMenu.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ads/AdScript.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }

// Returns null when no controller exists, after logging which button was pressed; callers must
// test the result.
AdScript* Controller(const char* button) {
    AdScript* ads = AdScript::_instance.Get();
    if (!ads) Log().warn("ad test button {} pressed without an ad controller", button);
    return ads;
}

// Writes to the controller's debug text, or to the log when the scene has none, so the message is
// not lost.
void Status(AdScript& ads, std::string text) {
    if (ads.debugTxt) ads.debugTxt->SetText(std::move(text));
    else Log().info("ad test status (no status line): {}", text);
}
}  // namespace

AdsetupMenu::AdsetupMenu() {
    RegisterMethod("RequestAdmobInterstial", [this] { RequestAdmobInterstial(); });
    RegisterMethod("ShowAdmobInterstial", [this] { ShowAdmobInterstial(); });
    RegisterMethod("ShowVideoNetAd", [this] { ShowVideoNetAd(); });
    RegisterMethod("ShowVideoNetRewardedAd", [this] { ShowVideoNetRewardedAd(); });
    RegisterMethod("LoadIronSource", [this] { LoadIronSource(); });
    RegisterMethod("ShowIronSource", [this] { ShowIronSource(); });
}

void AdsetupMenu::Start() { Log().info("ad test menu ready"); }

void AdsetupMenu::RequestAdmobInterstial() {
    if (AdScript* ads = Controller("RequestAdmobInterstial")) Status(*ads, "admob requested : ");
}

void AdsetupMenu::ShowAdmobInterstial() {
    if (AdScript* ads = Controller("ShowAdmobInterstial")) {
        // Written before the attempt, so the status says the button was pressed whatever ShowAd
        // then does.
        Status(*ads, "show admob ad ");
        ads->ShowAd();
    }
}

void AdsetupMenu::ShowVideoNetAd() {
    if (AdScript* ads = Controller("ShowVideoNetAd")) ads->ShowVideoNetAd();
}

void AdsetupMenu::ShowVideoNetRewardedAd() {
    if (AdScript* ads = Controller("ShowVideoNetRewardedAd")) ads->ShowVideoNetRewardedAd();
}

// This and ShowIronSource write a log line only and need no controller.
void AdsetupMenu::LoadIronSource() { Log().info("ad test: LoadIronSource"); }

void AdsetupMenu::ShowIronSource() { Log().info("ad test: ShowIronSource"); }

}  // namespace game

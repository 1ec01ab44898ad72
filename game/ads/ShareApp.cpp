#include "game/ads/ShareApp.h"

#include "engine/core/Log.h"
#include "engine/platform/Share.h"
#include "game/ads/AdScript.h"

namespace game {

void ShareApp::shareMe() {
    engine::log::Get("Promo").info("sharing pop up");
    AdScript* ads = AdScript::_instance.Get();
    if (!ads) {
        engine::log::Get("Promo").warn("share: no ad controller to take the link from");
        return;
    }
    engine::platform::Share::SendText(ads->gameLink, ads->gameName + kShareSentence + ads->gameLink);
}

}  // namespace game

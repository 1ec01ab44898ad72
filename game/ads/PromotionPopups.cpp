#include "game/ads/PromotionPopups.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "game/ads/StoreLinks.h"
#include "game/state/GameEnumsData.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }
}  // namespace

PromotionPopups::PromotionPopups(AdHost& host, Fields fields) : host_(host), f_(fields) {}

void PromotionPopups::RegisterCalls(const AddCall& add) {
    add("ShowRatePopup", [this] { ShowRatePopup(); });
    add("ShowSharePopup", [this] { ShowSharePopup(); });
    add("ShowMoreGames", [this] { ShowMoreGames(); });
    add("ShowFreeGiftPopUp", [this] { ShowFreeGiftPopUp(); });
}

void PromotionPopups::RateApp() {
    engine::platform::Links::Open(f_.gameLink);
    Log().info("Rate::{}", f_.gameLink);
    GameEnumsData::isRadeDone(1);
}

void PromotionPopups::Share() {
    if (!host_.ShareGame()) {
        Log().warn("share: the share sender has not started; nothing shared");
        return;
    }
    Log().info("Rate::{}", f_.gameLink);
    GameEnumsData::isShareDone(1);
}

void PromotionPopups::ShowRatePopup() {
    if (GameEnumsData::isRadeDone() != 1 && host_.InternetRechability()) ShowPopup(f_.ratePopup, "ratePopup");
}

void PromotionPopups::ShowSharePopup() {
    if (GameEnumsData::isShareDone() != 1 && host_.InternetRechability()) ShowPopup(f_.sharePopup, "sharePopup");
}

void PromotionPopups::ShowMoreGames() {
    const std::optional<AdConfig> config = host_.Configuration();
    if (config && config->moreGamesIconsActive == 1 && host_.InternetRechability())
        ShowPopup(f_.moreGamesPopup, "moreGamesPopup");
}

void PromotionPopups::ShowFreeGiftPopUp() { ShowPopup(f_.freeGiftPopUp, "freeGiftPopUp"); }

void PromotionPopups::VelmoraLink() { engine::platform::Links::Open(StoreLinks::SiblingGame("velmoraPackage")); }

void PromotionPopups::DraxwellLink() { engine::platform::Links::Open(StoreLinks::SiblingGame("draxwellPackage")); }

void PromotionPopups::OnBackKey() {
    const std::optional<AdConfig> config = host_.Configuration();
    if (!config || config->MenuAdActive != 1 || !host_.InternetRechability()) return;
    ShowPopup(f_.exitPopUp, "exitPopUp");
    if (f_.ExitAdImage && !f_.ExitAdImage->HasSprite()) f_.ExitAdImage->SetSprite(f_.dummyExitAd);
}

}  // namespace game

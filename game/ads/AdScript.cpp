#include "game/ads/AdScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Links.h"
#include "engine/platform/Reachability.h"
#include "engine/store/Prefs.h"
#include "game/promo/QuillonXMLReader.h"
#include "game/promo/ShareApp.h"
#include "game/promo/StoreLinks.h"
#include "game/state/GameEnumsData.h"

namespace game {

using engine::platform::NetworkReachability;
using engine::store::Prefs;

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }

// Shows a popup the scene may have left unset; an unset one is skipped with a line on the log.
void Show(const engine::Ref<engine::GameObject>& popup, const char* name) {
    if (!popup) {
        Log().warn("{} is not set; nothing to show", name);
        return;
    }
    popup->SetActive(true);
}
}  // namespace

AdScript::AdScript() {
    RegisterMethod("CheckMenuAd", [this] { CheckMenuAd(); });
    RegisterMethod("LoadNextScene", [this] { LoadNextScene(); });
    RegisterMethod("OpenMenuScene", [this] { OpenMenuScene(); });
    RegisterMethod("ShowMenuAd", [this] { ShowMenuAd(); });
    RegisterMethod("ShowRatePopup", [this] { ShowRatePopup(); });
    RegisterMethod("ShowSharePopup", [this] { ShowSharePopup(); });
    RegisterMethod("ShowMoreGames", [this] { ShowMoreGames(); });
    RegisterMethod("ShowFreeGiftPopUp", [this] { ShowFreeGiftPopUp(); });
}

void AdScript::Awake() {
    _instance = this;
    CloseAllPopUps();
    gameLink = StoreLinks::Details(engine::platform::AppIdentity::PackageId());
    if (loadingPage) loadingPage->SetActive(true);
}

void AdScript::Start() {
    if (std::string name = engine::platform::AppIdentity::DisplayName(); !name.empty()) gameName = std::move(name);
    PreferenceKeysSet();
}

void AdScript::CloseAllPopUps() {
    for (const auto* popup : {&loadingPage, &exitPopUp, &MenuAd, &ratePopup, &sharePopup, &freeGiftPopUp,
                              &moreGamesPopup, &internalAdPopup})
        if (*popup) (*popup)->SetActive(false);
}

void AdScript::PreferenceKeysSet() {
    for (std::string_view key : {GameEnumsData::isFbLike, GameEnumsData::isShare, GameEnumsData::isSubscribe})
        if (!Prefs::HasKey(key)) Prefs::SetString(key, "false");
}

void AdScript::RunActions(myPage page, int levelNumber) {
    if (page == myPage::levelComplete) {
        if (QuillonXMLReader* reader = QuillonXMLReader::mee.Get()) reader->CheckRateSharePopUp(levelNumber);
    }
}

bool AdScript::InternetRechability() const {
    return engine::platform::Reachability::Current() != NetworkReachability::NotReachable;
}

void AdScript::CheckMenuAd() {
    if (MenuAdImage && MenuAdImage->HasSprite()) {
        LoadNextScene();
    } else {
        Log().info("menu advert picture not here yet; the menu opens in 8 s");
        Invoke("LoadNextScene", 8);
    }
}

void AdScript::LoadNextScene() {
    OpenMenuScene();
    Invoke("ShowMenuAd", menuAdDelay);
}

void AdScript::OpenMenuScene() {
    if (loadingPage) loadingPage->SetActive(false);
    world().LoadScene(1);
}

void AdScript::ShowMenuAd() {
    if (MenuAdImage && !MenuAdImage->HasSprite()) MenuAdImage->SetSprite(dummyMenuAd);
    Show(MenuAd, "MenuAd");
}

void AdScript::RateApp() {
    engine::platform::Links::Open(gameLink);
    Log().info("Rate::{}", gameLink);
    GameEnumsData::isRadeDone(1);
}

void AdScript::Share() {
    ShareApp* sender = ShareApp::_instance.Get();
    if (!sender) {
        Log().warn("share: the share sender has not started; nothing shared");
        return;
    }
    sender->shareMe();
    Log().info("Rate::{}", gameLink);
    GameEnumsData::isShareDone(1);
}

void AdScript::ShowRatePopup() {
    if (GameEnumsData::isRadeDone() != 1 && InternetRechability()) Show(ratePopup, "ratePopup");
}

void AdScript::ShowSharePopup() {
    if (GameEnumsData::isShareDone() != 1 && InternetRechability()) Show(sharePopup, "sharePopup");
}

void AdScript::ShowMoreGames() {
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    if (reader && reader->moreGamesIconsActive == 1 && InternetRechability()) Show(moreGamesPopup, "moreGamesPopup");
}

void AdScript::ShowFreeGiftPopUp() { Show(freeGiftPopUp, "freeGiftPopUp"); }

void AdScript::VelmoraLink() { engine::platform::Links::Open(StoreLinks::SiblingGame("velmoraPackage")); }

void AdScript::DraxwellLink() { engine::platform::Links::Open(StoreLinks::SiblingGame("draxwellPackage")); }

}  // namespace game

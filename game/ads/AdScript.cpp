/*
 * Brings the ad networks up and moves the player from the start scene to the menu, with popups for
 * exit, rating, sharing and gifts along the way. Awake publishes the instance and puts flags and
 * popups in a known state; Start then subscribes to ironSource before initialising it. The
 * hand-over runs through Invoke, which reaches methods by the names registered in the constructor.
 * Promotion popups depend on saved flags, the configuration reader and the connection. The spacing
 * fields set in Start and InitializeAllAds are used by the interstitial gate, ShowAd and its
 * Timer.
 */
#include "game/ads/AdScript.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/Links.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Analytics.h"
#include "engine/services/IronSource.h"
#include "engine/store/Prefs.h"
#include "game/ads/ToastMessage.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/promo/ConfigValues.h"
#include "game/promo/QuillonXMLReader.h"
#include "game/promo/ShareApp.h"
#include "game/promo/StoreLinks.h"
#include "game/state/GameEnumsData.h"

#ifndef SKYWAY_TESTING_AD_IDS
// A build that does not define the switch gets 0, which leaves isTestingIds false and makes
// CheckTestIds return at once.
#define SKYWAY_TESTING_AD_IDS 0
#endif

namespace game {

using engine::platform::NetworkReachability;
using engine::services::Analytics;
using engine::services::ProgressionStatus;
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

// Invoke is given a method's name as text, so a method deferred that way has to be registered here
// under exactly the same spelling. Renaming one means changing both strings; the compiler does not
// notice a mismatch.
AdScript::AdScript() : isTestingIds(SKYWAY_TESTING_AD_IDS != 0) {
    RegisterMethod("CheckMenuAd", [this] { CheckMenuAd(); });
    RegisterMethod("LoadNextScene", [this] { LoadNextScene(); });
    RegisterMethod("OpenMenuScene", [this] { OpenMenuScene(); });
    RegisterMethod("ShowMenuAd", [this] { ShowMenuAd(); });
    RegisterMethod("ShowRatePopup", [this] { ShowRatePopup(); });
    RegisterMethod("ShowSharePopup", [this] { ShowSharePopup(); });
    RegisterMethod("ShowMoreGames", [this] { ShowMoreGames(); });
    RegisterMethod("ShowFreeGiftPopUp", [this] { ShowFreeGiftPopUp(); });
    RegisterMethod("ShowAd", [this] { ShowAd(); });
    RegisterMethod("RequestInterstitialAds", [this] { RequestInterstitialAds(); });
    RegisterMethod("LoadIronSourceAd", [this] { LoadIronSourceAd(); });
    RegisterMethod("DestroyAdmob", [this] { DestroyAdmob(); });
    RegisterMethod("ShowRewardedVideo", [this] { ShowRewardedVideo(); });
    RegisterMethod("ShowVideoNetRewardedAd", [this] { ShowVideoNetRewardedAd(); });
}

AdScript::~AdScript() = default;

// The lookup is repeated on each call and may give null, so callers test the result before using
// it. Queries that may run without networks as a matter of course ask the world directly and so
// avoid the warning.
engine::services::AdNetworks* AdScript::Networks() const {
    auto* networks = world().GetSystem<engine::services::AdNetworks>();
    if (!networks) Log().warn("no ad networks in this world; nothing is asked of them");
    return networks;
}

void AdScript::Awake() {
    _instance = this;
    // One controller is made per launch, so its creation is where the run's network flags start.
    shownIronSourceAlterToVideoNet = false;
    // These flags are static and would otherwise keep the values of an earlier controller; left
    // true, they would make the load methods return without asking for an advert.
    isIronSourceAdLoaded = false;
    isAdmobInterstitialAdLoaded = false;

    // Closing comes first because it also hides loadingPage, which is switched on again below. The
    // privacy popup is not in the closed list, so the order matters only for the loading page.
    CloseAllPopUps();
    if (PrivacyPolicy::firstTime() != 1) Show(privacyPopup, "privacyPopup");
    gameLink = StoreLinks::Details(engine::platform::AppIdentity::PackageId());
    if (loadingPage) loadingPage->SetActive(true);
    Analytics::Initialize();
}

void AdScript::Start() {
    if (auto* networks = Networks()) networks->admob().Initialize([] { Log().info("AdMob initialised"); });
    // An empty display name leaves the default gameName in place.
    if (std::string name = engine::platform::AppIdentity::DisplayName(); !name.empty()) gameName = std::move(name);
    PreferenceKeysSet();
    // Handlers are attached before Init so that an event raised during initialisation already has
    // a listener.
    RegisterIronSourceEvents();
    InitIronSourceIds();
    // This fills the countdown without starting it. With istimerShowAd true the first attempt is
    // not held back by spacing; ShowAd itself starts Timer.
    admobTimer = AdtoAdDelay;
    istimerShowAd = true;
    Analytics::ProgressionEvent(ProgressionStatus::Start, "AdscriptScene", "GameOpened");
}

// The exit page needs a back press, a configuration reader with MenuAdActive at 1, and a
// connection. If one is missing, the press has no effect here.
void AdScript::Update() {
    if (!engine::platform::BackKey::Pressed(world())) return;
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    if (!reader || reader->MenuAdActive != 1 || !InternetRechability()) return;
    Show(exitPopUp, "exitPopUp");
    if (ExitAdImage && !ExitAdImage->HasSprite()) ExitAdImage->SetSprite(dummyExitAd);
}

void AdScript::OnDestroy() {
    // The pointer is cleared only while it still names this object, so destroying an older
    // controller does not wipe out a newer one's registration.
    if (_instance.Get() == this) _instance = nullptr;
    // VideoNet was handed a raw pointer to this object, so it has to be withdrawn before the
    // object goes. listening_ limits that to a controller that really registered on a menu visit.
    if (listening_) {
        if (auto* networks = world().GetSystem<engine::services::AdNetworks>())
            networks->videoNet().RemoveListener(this);
        listening_ = false;
    }
}

void AdScript::OnApplicationPause(bool paused) {
    if (auto* networks = Networks()) networks->ironSource().OnApplicationPause(paused);
}

void AdScript::CloseAllPopUps() {
    for (const auto* popup : {&loadingPage, &exitPopUp, &MenuAd, &ratePopup, &sharePopup, &freeGiftPopUp,
                              &moreGamesPopup, &internalAdPopup})
        if (*popup) (*popup)->SetActive(false);
}

// Only missing keys are written, so a value stored in an earlier run survives.
void AdScript::PreferenceKeysSet() {
    for (std::string_view key : {GameEnumsData::isFbLike, GameEnumsData::isShare, GameEnumsData::isSubscribe})
        if (!Prefs::HasKey(key)) Prefs::SetString(key, "false");
}

void AdScript::RegisterIronSourceEvents() {
    auto* networks = Networks();
    if (!networks) return;
    engine::services::IronSource& is = networks->ironSource();
    const auto guard = lifeToken();
    // The two helpers build handlers that only log. They keep the bare text pointer, which works
    // because each caller passes a string literal, and a literal lives as long as the program.
    const auto note = [](const char* what) { return [what] { Log().info("ironSource {}", what); }; };
    const auto error = [](const char* what) {
        return [what](const engine::services::IronSourceError& e) {
            Log().info("ironSource {}: {} {}", what, e.code, e.description);
        };
    };
    is.onInterstitialAdReady.Subscribe(note("InterstitialAdReadyEvent"), guard);
    is.onInterstitialAdLoadFailed.Subscribe(error("InterstitialAdLoadFailedEvent"), guard);
    is.onInterstitialAdShowSucceeded.Subscribe(note("InterstitialAdShowSucceededEvent"), guard);
    is.onInterstitialAdShowFailed.Subscribe(error("InterstitialAdShowFailedEvent"), guard);
    is.onInterstitialAdClicked.Subscribe(note("InterstitialAdClickedEvent"), guard);
    is.onInterstitialAdOpened.Subscribe(note("InterstitialAdOpenedEvent"), guard);
    is.onInterstitialAdClosed.Subscribe(note("InterstitialAdClosedEvent"), guard);

    is.onRewardedVideoAdOpened.Subscribe(note("RewardedVideoAdOpenedEvent"), guard);
    is.onRewardedVideoAdClosed.Subscribe(note("RewardedVideoAdClosedEvent"), guard);
    is.onRewardedVideoAvailabilityChanged.Subscribe(
        [](bool available) { Log().info("ironSource RewardedVideoAvailabilityChangedEvent: {}", available); }, guard);
    is.onRewardedVideoAdStarted.Subscribe(note("RewardedVideoAdStartedEvent"), guard);
    is.onRewardedVideoAdEnded.Subscribe(note("RewardedVideoAdEndedEvent"), guard);
    // This is the one ironSource event that pays: it calls VideoSuccessEvent, while opened,
    // closed, started and ended are merely logged. The handler captures this, so it must not
    // outlive the component.
    is.onRewardedVideoAdRewarded.Subscribe(
        [this](const engine::services::IronSourcePlacement& p) {
            Log().info("ironSource RewardedVideoAdRewardedEvent: {} {}", p.rewardName, p.rewardAmount);
            VideoSuccessEvent();
        },
        guard);
    is.onRewardedVideoAdShowFailed.Subscribe(error("RewardedVideoAdShowFailedEvent"), guard);
    is.onRewardedVideoAdClicked.Subscribe(
        [](const engine::services::IronSourcePlacement& p) {
            Log().info("ironSource RewardedVideoAdClickedEvent: {}", p.placementName);
        },
        guard);
}

void AdScript::InitIronSourceIds() {
    auto* networks = Networks();
    if (!networks) return;
    engine::services::IronSource& is = networks->ironSource();
    // Init is called once per ad unit with the same key, so rewarded videos and interstitials are
    // both started here.
    is.Init(ironSourceID, engine::services::IronSourceAdUnit::RewardedVideo);
    is.Init(ironSourceID, engine::services::IronSourceAdUnit::Interstitial);
    is.SetClientSideCallbacks(true);
    Log().info("advertiser id: {}", is.AdvertiserId());
    is.ValidateIntegration();
}

// The menu report calls this before it initialises VideoNet, so that network starts with the test
// identifier. AdMob's is read when an interstitial is created, so requests made from then on use
// the new value.
void AdScript::CheckTestIds() {
    if (!isTestingIds) return;
    admobID = engine::platform::Settings::String("ads", "testAdmobID");
    admobRewardedID = engine::platform::Settings::String("ads", "testAdmobRewardedID");
    videoNetID = engine::platform::Settings::String("ads", "testVideoNetID");
    // ironSource started with the production key on the first frame; the test key has no effect now.
    ironSourceID = engine::platform::Settings::String("ads", "testIronSourceID");
    ShowToast("These are all testing ids..Please turn of testing mode");
}

// Without a reader the text is empty and the threshold becomes 0, so a count of 0 already passes
// the start-from check in ShowAd.
void AdScript::ConvertToInt() {
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    const std::string text = reader ? reader->showAdFromIndex : std::string();
    // Whole decimal 32-bit numbers only: "12abc", "" and out-of-range values read 0, as unparsable.
    const std::optional<int> value = ConfigValues::Int(text);
    if (!value) Log().info("showAdFromIndex \"{}\" is not a number; the threshold is 0", text);
    showAdFrom_Index = value.value_or(0);
}

bool AdScript::InternetRechability() const {
    return engine::platform::Reachability::Current() != NetworkReachability::NotReachable;
}

void AdScript::InitializeAllAds() {
    if (!InternetRechability()) return;
    RequestInterstitialAds();
    // Only the number of seconds is reset. istimerShowAd is untouched, so a countdown already
    // running is stretched, and an open gate stays open.
    admobTimer = AdtoAdDelay;
}

// The picture is checked just once. If it is absent, the menu opens 8 seconds later whether or not
// it has arrived, and ShowMenuAd fills in the substitute.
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
    // The call is deferred across the scene load, which relies on this component surviving it.
    // With the default menuAdDelay of 1.2, the slow path shows the advert about 9.2 seconds after
    // CheckMenuAd.
    Invoke("ShowMenuAd", menuAdDelay);
}

void AdScript::OpenMenuScene() {
    if (loadingPage) loadingPage->SetActive(false);
    world().LoadScene(1);
}

void AdScript::ShowMenuAd() {
    // The substitute goes in before the popup is activated, so the page does not appear with an
    // empty picture.
    if (MenuAdImage && !MenuAdImage->HasSprite()) MenuAdImage->SetSprite(dummyMenuAd);
    Show(MenuAd, "MenuAd");
}

void AdScript::ShowToast(const std::string& str) {
    if (ToastMessage* toast = ToastMessage::instance.Get()) toast->showToastOnUiThread(str);
    else Log().warn("no toast component; toast not shown: {}", str);
}

void AdScript::RateApp() {
    engine::platform::Links::Open(gameLink);
    Log().info("Rate::{}", gameLink);
    // The flag records that the store link was opened, not that a rating was given. From then on
    // ShowRatePopup stays silent.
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
    // Reached only when a sender existed; the early return above leaves the flag alone, so the
    // share popup can still be offered later.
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

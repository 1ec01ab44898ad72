#include "game/ads/AdScript.h"

#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/services/AdMob.h"
#include "engine/services/VideoNet.h"
#include "engine/services/AdSdks.h"
#include "engine/services/Analytics.h"
#include "engine/services/IronSource.h"
#include "engine/store/Prefs.h"
#include "game/ads/ToastMessage.h"
#include "game/ads/ConfigValues.h"
#include "game/ads/QuillonXMLReader.h"
#include "game/ads/ShareApp.h"
#include "game/ads/StoreLinks.h"
#include "game/state/GameEnumsData.h"
#include "game/state/Wallet.h"

#ifndef SKYWAY_TESTING_AD_IDS
// A build that does not define the switch gets 0, which leaves isTestingIds false and makes
// CheckTestIds return at once.
#define SKYWAY_TESTING_AD_IDS 0
#endif

namespace game {

using engine::platform::NetworkReachability;
using engine::services::Analytics;
using engine::services::Consent;
using engine::services::ProgressionStatus;
using engine::store::Prefs;

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }
}  // namespace

AdScript::AdScript() : isTestingIds(SKYWAY_TESTING_AD_IDS != 0) {
    const AddCall add = [this](std::string name, std::function<void()> method) {
        RegisterMethod(std::move(name), std::move(method));
    };
    handOver_.RegisterCalls(add);
    popups_.RegisterCalls(add);
    interstitials_.RegisterCalls(add);
    rewarded_.RegisterCalls(add);
}

AdScript::~AdScript() = default;

engine::services::AdSdks* AdScript::Networks() const {
    if (!answered_) return nullptr;  // nothing reaches a network before the player's answer
    auto* networks = engine::services::FindAdSdks(world());
    if (!networks) Log().warn("no ad networks in this world; nothing is asked of them");
    return networks;
}

void AdScript::Awake() {
    _instance = this;
    // One controller is made per launch, so its creation is where the run's network flags start.
    InterstitialMediation::ResetRun();

    CloseAllPopUps();
    const int stored = GameEnumsData::firstTime();
    consented_ = stored == GameEnumsData::kConsentGiven;
    answered_ = consented_ || stored == GameEnumsData::kConsentWithdrawn;
    if (!answered_) ShowPopup(privacyPopup, "privacyPopup");
    gameLink = StoreLinks::Details(engine::platform::AppIdentity::PackageId());
    if (loadingPage) loadingPage->SetActive(true);
    Analytics::SetConsent(consented_ ? Consent::Granted : answered_ ? Consent::Declined : Consent::Awaited);
    Analytics::Initialize();
}

void AdScript::Start() {
    firstFrameDone_ = true;
    if (std::string name = engine::platform::AppIdentity::DisplayName(); !name.empty()) gameName = std::move(name);
    PreferenceKeysSet();
    if (auto* networks = engine::services::FindAdSdks(world()))
        networks->onFullScreen.Subscribe([this](bool covered) { OnFullScreen(covered); }, lifeToken());
    if (answered_) StartNetworks();
    else Log().info("the ad networks wait for the player's consent");
    interstitials_.ArmTimer();
    Analytics::ProgressionEvent(ProgressionStatus::Start, "AdscriptScene", "GameOpened");
}

void AdScript::StartNetworks() {
    auto* networks = Networks();
    if (!networks || networksStarted_) return;
    networksStarted_ = true;
    TellNetworks(*networks);
    networks->admob().Initialize([] { Log().info("AdMob initialised"); });
    RegisterIronSourceEvents();
    InitIronSourceIds();
    if (menuVisited_) InitializeVideoNet();
}

void AdScript::TellNetworks(engine::services::AdSdks& networks) const {
    networks.admob().SetConsent(consented_);
    networks.videoNet().SetConsent(consented_);
    networks.ironSource().SetConsent(consented_);
}

void AdScript::ConsentAnswered(bool accepted) {
    if (!accepted) {
        Log().info("consent declined: no ad network is started");
        Analytics::SetConsent(Consent::Declined);
        return;
    }
    ConsentChanged(true);
}

void AdScript::ConsentChanged(bool granted) {
    if (answered_ && consented_ == granted) return;
    answered_ = true;
    consented_ = granted;
    Log().info("consent {}", granted ? "given" : "withdrawn: analytics off, adverts not personalised");
    Analytics::SetConsent(granted ? Consent::Granted : Consent::Declined);
    if (!firstFrameDone_) return;
    if (!networksStarted_) {
        Log().info("the ad networks start");
        StartNetworks();
    } else if (auto* networks = Networks()) {
        TellNetworks(*networks);  // before any later load or show
    }
}

void AdScript::InitializeVideoNet() {
    if (isVideoNetInitialized) return;
    auto* networks = Networks();
    if (!networks) return;
    networks->videoNet().AddListener(this);
    listening_ = true;
    networks->videoNet().Initialize(videoNetID, isTestingIds);
    rewarded_.InitializeRewardedAdEvents();
    isVideoNetInitialized = true;
}

void AdScript::Update() {
    if (engine::platform::BackKey::Pressed(world())) popups_.OnBackKey();
}

void AdScript::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
    if (listening_) {
        if (auto* networks = engine::services::FindAdSdks(world())) networks->videoNet().RemoveListener(this);
        listening_ = false;
    }
}

void AdScript::OnApplicationPause(bool paused) {
    if (auto* networks = Networks()) networks->ironSource().OnApplicationPause(paused);
}

void AdScript::OnFullScreen(bool covered) {
    auto* audio = world().GetSystem<engine::audio::AudioSystem>();
    if (covered) {
        if (scaleUnderAdvert_) return;
        scaleUnderAdvert_ = world().time.TimeScale();
        world().SetTimeScale(0);
        if (audio) audio->SetPaused(true, engine::audio::AudioSystem::PauseReason::Advert);
        Log().info("advert covers the game: paused");
    } else if (scaleUnderAdvert_) {
        world().SetTimeScale(*scaleUnderAdvert_);
        scaleUnderAdvert_.reset();
        if (audio) audio->SetPaused(false, engine::audio::AudioSystem::PauseReason::Advert);
        Log().info("advert closed: the game goes on");
    }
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

// Interstitials' callbacks first, then the rewarded videos'.
void AdScript::RegisterIronSourceEvents() {
    interstitials_.RegisterIronSourceEvents();
    rewarded_.RegisterIronSourceEvents();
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

void AdScript::ShowToast(const std::string& str) {
    if (ToastMessage* toast = ToastMessage::instance.Get()) toast->showToastOnUiThread(str);
    else Log().warn("no toast component; toast not shown: {}", str);
}

std::optional<AdConfig> AdScript::Configuration() const {
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    if (!reader) return std::nullopt;
    return AdConfig{.adsOrderData = reader->adsOrderData,
                    .rewardedAdsOrderData = reader->rewardedAdsOrderData,
                    .internalAdsActive = reader->internalAdsActive,
                    .MenuAdActive = reader->MenuAdActive,
                    .moreGamesIconsActive = reader->moreGamesIconsActive};
}

bool AdScript::ShareGame() {
    ShareApp* sender = ShareApp::_instance.Get();
    if (!sender) return false;
    sender->shareMe();
    return true;
}

void AdScript::LoadMenuScene() { world().LoadScene(1); }

// Each video watched to the end pays videoRewardCoins, committed with the count of videos paid.
void AdScript::RewardedVideoWatched() {
    Wallet::Credit(videoRewardCoins,
                   [] { Prefs::SetInt(Wallet::rewardedVideosPaid, Prefs::GetInt(Wallet::rewardedVideosPaid, 0) + 1); });
    if (rewardSuccessEvent) rewardSuccessEvent(true);
}

void AdScript::RunActions(myPage currentPage, int levelNo) {
    const std::string level = std::to_string(levelNo);
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    switch (currentPage) {
        case myPage::menu:
            ConvertToInt();
            CheckTestIds();
            menuVisited_ = true;
            InitializeVideoNet();
            Analytics::ProgressionEvent(ProgressionStatus::Start, "My_Menu" + level);
            break;
        case myPage::upgrade: Analytics::ProgressionEvent(ProgressionStatus::Start, "My_Upgrade" + level); break;
        case myPage::levelSelection:
            Analytics::ProgressionEvent(ProgressionStatus::Start, "My_Levelselection" + level);
            break;
        case myPage::inGame:
            interstitials_.PrepareNextNetwork();
            Analytics::ProgressionEvent(ProgressionStatus::Start, "My_InGame" + level);
            break;
        case myPage::levelComplete:
            if (reader) {
                Invoke("ShowAd", reader->LC_delay);
                QuillonXMLReader::mee->CheckRateSharePopUp(levelNo);
            } else {
                Log().warn("level complete reported without a configuration reader: no advert, no prompts");
            }
            Analytics::ProgressionEvent(ProgressionStatus::Complete, "My_LevelComplete" + level);
            break;
        case myPage::levelFail:
            if (reader) Invoke("ShowAd", reader->LF_Delay);
            else Log().warn("level fail reported without a configuration reader: no advert");
            Analytics::ProgressionEvent(ProgressionStatus::Fail, "My_LevelFail" + level);
            break;
        case myPage::PrelevelFail:
            Analytics::ProgressionEvent(ProgressionStatus::Fail, "My_PreLevelFail" + level);
            break;
    }
}

void AdScript::OnVideoNetReady(const std::string& placementId) { Log().info("OnVideoNetReady {}", placementId); }

void AdScript::OnVideoNetDidError(const std::string& message) { Log().info("OnVideoNetDidError {}", message); }

void AdScript::OnVideoNetDidStart(const std::string& placementId) { Log().info("OnVideoNetDidStart {}", placementId); }

void AdScript::OnVideoNetDidFinish(const std::string& placementId, engine::services::ShowResult showResult) {
    rewarded_.OnVideoNetDidFinish(placementId, showResult);
}

}  // namespace game

#include "game/ads/InterstitialMediation.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdSdks.h"
#include "engine/services/IronSource.h"
#include "engine/services/VideoNet.h"
#include "game/state/GameEnumsData.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }
}  // namespace

InterstitialMediation::InterstitialMediation(AdHost& host, Fields fields) : host_(host), f_(fields) {}

void InterstitialMediation::RegisterCalls(const AddCall& add) {
    add("ShowAd", [this] { ShowAd(); });
    add("RequestInterstitialAds", [this] { RequestInterstitialAds(); });
    add("LoadIronSourceAd", [this] { LoadIronSourceAd(); });
    add("DestroyAdmob", [this] { DestroyAdmob(); });
    add("AdmobBackoffEnds", [this] { AdmobBackoffEnds(); });
    add("IronSourceBackoffEnds", [this] { IronSourceBackoffEnds(); });
}

void InterstitialMediation::ResetRun() {
    shownIronSourceAlterToVideoNet = false;
    isIronSourceAdLoaded = false;
    isAdmobInterstitialAdLoaded = false;
}

void InterstitialMediation::RegisterIronSourceEvents() {
    auto* networks = host_.Networks();
    if (!networks) return;
    engine::services::IronSource& is = networks->ironSource();
    const auto guard = host_.Guard();
    const auto note = [](const char* what) { return [what] { Log().info("ironSource {}", what); }; };
    const auto error = [](const char* what) {
        return [what](const engine::services::IronSourceError& e) {
            Log().info("ironSource {}: {} {}", what, e.code, e.description);
        };
    };
    is.onInterstitialAdReady.Subscribe(note("InterstitialAdReadyEvent"), guard);
    is.onInterstitialAdReady.Subscribe([this] { ironSourceBackoff_.Filled(); }, guard);
    is.onInterstitialAdLoadFailed.Subscribe(error("InterstitialAdLoadFailedEvent"), guard);
    is.onInterstitialAdLoadFailed.Subscribe(
        [this](const engine::services::IronSourceError&) {
            const float wait = ironSourceBackoff_.Failed();
            ironSourceFailedLoad_ = ironSourceLoads_;
            Log().info("ironSource interstitial asked for again in {:.0f} s at the earliest", wait);
            host_.Defer("IronSourceBackoffEnds", wait);
        },
        guard);
    is.onInterstitialAdShowSucceeded.Subscribe(note("InterstitialAdShowSucceededEvent"), guard);
    is.onInterstitialAdShowFailed.Subscribe(error("InterstitialAdShowFailedEvent"), guard);
    is.onInterstitialAdClicked.Subscribe(note("InterstitialAdClickedEvent"), guard);
    is.onInterstitialAdOpened.Subscribe(note("InterstitialAdOpenedEvent"), guard);
    is.onInterstitialAdClosed.Subscribe(note("InterstitialAdClosedEvent"), guard);
}

void InterstitialMediation::ArmTimer() {
    admobTimer = f_.AdtoAdDelay;
    istimerShowAd = true;
}

std::optional<float> InterstitialMediation::InterstitialDue() const {
    const std::optional<AdConfig> config = host_.Configuration();
    if (!config) return std::nullopt;
    return OrderCode(config->adsOrderData, GameEnumsData::adsOrder);
}

int InterstitialMediation::InternalAdsActive() const {
    const std::optional<AdConfig> config = host_.Configuration();
    return config ? config->internalAdsActive : 0;
}

void InterstitialMediation::InitializeAllAds() {
    if (!host_.InternetRechability()) return;
    RequestInterstitialAds();
    admobTimer = f_.AdtoAdDelay;
}

void InterstitialMediation::PrepareNextNetwork() {
    const std::optional<float> due = InterstitialDue();
    if (!requestOnlyOneTime) {
        if (due == 0.0f && GameEnumsData::showAdFromIndex >= f_.showAdFrom_Index) InitializeAllAds();
    } else if (due == 0.0f) {
        RequestInterstitialAds();
    }
    if (due == 2.0f) LoadIronSourceAd();
}

void InterstitialMediation::ShowAd() {
    if (!host_.InternetRechability()) {
        ++GameEnumsData::showAdFromIndex;
        Log().info("interstitial attempt offline: counted ({})", GameEnumsData::showAdFromIndex);
        return;
    }
    if (GameEnumsData::showAdFromIndex < f_.showAdFrom_Index) {
        ++GameEnumsData::showAdFromIndex;
        Log().info("interstitial attempt below the start-from count {}: counted", f_.showAdFrom_Index);
        return;
    }
    if (!istimerShowAd) {
        Log().info("interstitial attempt within the spacing ({} s left): nothing", admobTimer);
        return;
    }
    istimerShowAd = false;
    host_.RunSequence("Timer", Timer());
    const std::optional<float> due = InterstitialDue();
    Log().info("interstitial attempt at position {}: code {}", GameEnumsData::adsOrder,
               due ? fmt::format("{:g}", *due) : std::string("none"));
    if (due == 0.0f) Priority_Admob();
    else if (due == 1.0f) Priority_VideoNet();
    else if (due == 2.0f) Priority_IronSourceAds();
    else if (due == 3.0f) Priority_InternalAds();
    if (++GameEnumsData::adsOrder >= 4) GameEnumsData::adsOrder = 0;
}

engine::Sequence InterstitialMediation::Timer() {
    co_await engine::WaitSeconds{1};
    --admobTimer;
    if (admobTimer > 0) {
        host_.RunSequence("Timer", Timer());
        istimerShowAd = false;
    } else {
        // This round is the only one running (the next is started only above), so nothing is left
        // to stop: the countdown ends with it.
        istimerShowAd = true;
        admobTimer = f_.AdtoAdDelay;
    }
}

bool InterstitialMediation::AdmobInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }

bool InterstitialMediation::VideoNetReady() const {
    auto* networks = host_.Networks();
    return networks && networks->videoNet().IsReady(f_.videoNetVideoAd);
}

bool InterstitialMediation::IronSourceInterstitialReady() const {
    auto* networks = host_.Networks();
    return networks && networks->ironSource().IsInterstitialReady();
}

float InterstitialMediation::HalfTheDelay() const { return static_cast<float>(f_.AdtoAdDelay / 2); }

void InterstitialMediation::HouseAdvertAfter(float seconds) {
    if (InternalAdsActive() == 1) host_.RunSequence("ShowInternalAd", ShowInternalAd(seconds));
}

void InterstitialMediation::Priority_Admob() {
    if (interstitial) {
        if (AdmobInterstitialLoaded()) {
            ShowAdmobAdd();
            if (!VideoNetReady()) {
                LoadIronSourceAd();
                host_.Defer("LoadIronSourceAd", HalfTheDelay());
            }
        } else if (VideoNetReady()) {
            ShowVideoNetAd();
        } else {
            HouseAdvertAfter(1);
        }
        return;
    }
    host_.Defer("RequestInterstitialAds", static_cast<float>(f_.AdtoAdDelay) / 1.4f);
    if (VideoNetReady()) {
        ShowVideoNetAd();
    } else if (IronSourceInterstitialReady()) {
        ShowIronSourceAd();
    } else {
        LoadIronSourceAd();
        HouseAdvertAfter(2);
    }
}

void InterstitialMediation::Priority_VideoNet() {
    if (VideoNetReady()) {
        ShowVideoNetAd();
    } else if (IronSourceInterstitialReady()) {
        ShowIronSourceAd();
        shownIronSourceAlterToVideoNet = true;
        host_.Defer("RequestInterstitialAds", HalfTheDelay());
    } else {
        HouseAdvertAfter(0);
    }
}

void InterstitialMediation::Priority_IronSourceAds() {
    if (IronSourceInterstitialReady() && !shownIronSourceAlterToVideoNet) {
        ShowIronSourceAd();
        if (host_.Configuration() && InternalAdsActive() == 0) host_.Defer("RequestInterstitialAds", HalfTheDelay());
        return;
    }
    shownIronSourceAlterToVideoNet = false;
    // Without an AdMob interstitial VideoNet is not tried: the house advert follows at once.
    if (AdmobInterstitialLoaded()) ShowAdmobAdd();
    else if (interstitial && VideoNetReady()) ShowVideoNetAd();
    else HouseAdvertAfter(1);
}

void InterstitialMediation::Priority_InternalAds() {
    if (InternalAdsActive() == 1) HouseAdvertAfter(1);
    else if (AdmobInterstitialLoaded()) ShowAdmobAdd();
    else if (VideoNetReady()) ShowVideoNetAd();
}

void InterstitialMediation::ShowAdmobAdd() {
    interstitial->Show();
    shownInterstitials_.push_back(interstitial);
    host_.Defer("DestroyAdmob", 10);
    isAdmobInterstitialAdLoaded = false;
}

void InterstitialMediation::DestroyAdmob() {
    if (shownInterstitials_.empty()) return;
    shownInterstitials_.front()->Destroy();
    shownInterstitials_.pop_front();
}

void InterstitialMediation::ShowVideoNetAd() {
    if (auto* networks = host_.Networks()) networks->videoNet().Show(f_.videoNetVideoAd);
}

void InterstitialMediation::ShowIronSourceAd() {
    if (auto* networks = host_.Networks()) networks->ironSource().ShowInterstitial();
    isIronSourceAdLoaded = false;
}

void InterstitialMediation::LoadIronSourceAd() {
    if (isIronSourceAdLoaded) return;
    auto* networks = host_.Networks();
    if (!networks) return;
    networks->ironSource().LoadInterstitial();
    isIronSourceAdLoaded = true;
    ++ironSourceLoads_;
}

void InterstitialMediation::IronSourceBackoffEnds() {
    auto* networks = host_.Networks();
    if (ironSourceFailedLoad_ != ironSourceLoads_ || !isIronSourceAdLoaded) return;  // asked for again since
    if (networks && networks->ironSource().IsInterstitialReady()) return;
    isIronSourceAdLoaded = false;
}

void InterstitialMediation::AdmobBackoffEnds() {
    if (!interstitial || interstitial.get() != admobFailed_ || interstitial->IsLoaded()) return;
    admobFailed_ = nullptr;
    isAdmobInterstitialAdLoaded = false;
}

engine::Sequence InterstitialMediation::ShowInternalAd(float _delay) {
    co_await engine::WaitSeconds{_delay};
    if (f_.internalAdPopup) f_.internalAdPopup->SetActive(true);
    else Log().warn("internalAdPopup is not set; no house advert");
}

void InterstitialMediation::RequestInterstitialAds() {
    if (!host_.InternetRechability() || isAdmobInterstitialAdLoaded) return;
    auto* networks = host_.Networks();
    if (!networks) return;
    interstitial = networks->admob().CreateInterstitial(f_.admobID);
    const auto guard = host_.Guard();
    interstitial->onAdLoaded.Subscribe(
        [this] {
            Log().info("HandleOnAdLoaded");
            admobBackoff_.Filled();
        },
        guard);
    interstitial->onAdFailedToLoad.Subscribe(
        [this, failed = interstitial.get()](const std::string& message) {
            const float wait = admobBackoff_.Failed();
            Log().info("HandleOnAdFailedToLoad: {}; asked for again in {:.0f} s at the earliest", message, wait);
            admobFailed_ = failed;
            host_.Defer("AdmobBackoffEnds", wait);
        },
        guard);
    interstitial->onAdOpening.Subscribe([] { Log().info("HandleOnAdOpened"); }, guard);
    interstitial->onAdClosed.Subscribe([] { Log().info("HandleOnAdClosed"); }, guard);
    interstitial->onAdLeavingApplication.Subscribe([] { Log().info("HandleOnAdLeavingApplication"); }, guard);
    // A stale or failed show: the advert is gone, and the flag was cleared when it was shown, so the
    // next game start asks for a fresh one.
    interstitial->onAdFailedToShow.Subscribe(
        [](const std::string& message) { Log().info("HandleOnAdFailedToShow: {}", message); }, guard);
    interstitial->onAdClosed.Subscribe([] { Log().info("Interstitial_OnAdClosed"); }, guard);
    interstitial->LoadAd(engine::services::AdRequest{});
    isAdmobInterstitialAdLoaded = true;
    requestOnlyOneTime = true;
}

}  // namespace game

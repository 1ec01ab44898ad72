#include "engine/services/SimulatedAdMob.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdShow.h"

namespace engine::services {

namespace {
spdlog::logger& Log() { return log::Get("Ads"); }
constexpr double kInitializeSeconds = 0.2;
}  // namespace

SimulatedAdMob::SimulatedAdMob(AdNetworks& networks) : networks_(networks), rewarded_(networks) {}

void SimulatedAdMob::SetConsent(bool granted) {
    Log().info("AdMob: consent {}: {} adverts", granted ? "granted" : "not granted",
               granted ? "personalised" : "non-personalised");
    consentGranted_ = granted;
}

void SimulatedAdMob::Initialize(std::function<void()> onComplete) {
    Log().info("AdMob: Initialize");
    networks_.Post(kInitializeSeconds, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        Log().info("AdMob: initialised");
        if (onComplete) onComplete();
    });
}

std::shared_ptr<AdMobInterstitial> SimulatedAdMob::CreateInterstitial(std::string adUnitId) {
    ++interstitials_;
    Log().info("AdMob: interstitial #{} created for {}", interstitials_, adUnitId);
    return std::make_shared<SimulatedAdMobInterstitial>(networks_, std::move(adUnitId), interstitials_);
}

// --- interstitial ---------------------------------------------------------------------------------

SimulatedAdMobInterstitial::SimulatedAdMobInterstitial(AdNetworks& networks, std::string adUnitId, int serial)
    : networks_(networks), adUnitId_(std::move(adUnitId)), serial_(serial) {}

void SimulatedAdMobInterstitial::LoadAd(const AdRequest&) {
    Log().info("AdMob: interstitial #{} LoadAd", serial_);
    if (state_ != State::Empty) {
        Log().info("AdMob: interstitial #{} not loading: it is {}", serial_,
                   state_ == State::Destroyed ? "destroyed" : "already used");
        return;
    }
    state_ = State::Loading;
    std::weak_ptr<SimulatedAdMobInterstitial> self = weak_from_this();
    const AdLoadOutcome outcome = networks_.RollLoad(AdNetworkId::AdMob);
    networks_.Post(
        networks_.Rates(AdNetworkId::AdMob).latency,
        [self, outcome] {
            auto ad = self.lock();
            if (!ad || ad->state_ != State::Loading) return;  // destroyed (or released) meanwhile
            if (outcome.filled) {
                ad->state_ = State::Loaded;
                ad->loadedAt_ = ad->networks_.world().time.UnscaledNow();
                Log().info("AdMob: interstitial #{} loaded", ad->serial_);
                ad->onAdLoaded.Raise();
            } else {
                ad->state_ = State::Empty;
                Log().info("AdMob: interstitial #{} failed to load: {}", ad->serial_, outcome.message);
                ad->onAdFailedToLoad.Raise(outcome.message);
            }
        },
        /*fromSdkThread=*/true);
}

void SimulatedAdMobInterstitial::Show() {
    Log().info("AdMob: interstitial #{} Show", serial_);
    if (state_ != State::Loaded) {
        Log().info("AdMob: interstitial #{} not shown: not loaded", serial_);
        return;
    }
    const bool stale = networks_.Expired(loadedAt_);
    if (stale || networks_.RollShowFailure(AdNetworkId::AdMob)) {
        state_ = State::Shown;
        Log().info("AdMob: interstitial #{} failed to show{}", serial_, stale ? ": expired" : "");
        std::weak_ptr<SimulatedAdMobInterstitial> self = weak_from_this();
        networks_.Post(0, [self, stale] {
            if (auto ad = self.lock())
                ad->onAdFailedToShow.Raise(stale ? "the advert expired" : "the advert could not play");
        });
        return;
    }
    std::weak_ptr<SimulatedAdMobInterstitial> self = weak_from_this();
    AdShow show;
    show.network = "AdMob";
    show.personalised = networks_.admob().ConsentGranted();
    show.onClicked = [self] {
        if (auto ad = self.lock()) ad->onAdLeavingApplication.Raise();
    };
    show.onClosed = [self](bool) {
        auto ad = self.lock();
        if (!ad) return;
        if (ad->state_ == State::Showing) ad->state_ = State::Shown;
        Log().info("AdMob: interstitial #{} closed", ad->serial_);
        ad->onAdClosed.Raise();
    };
    if (!networks_.Open(std::move(show))) return;
    state_ = State::Showing;
    networks_.Post(0, [self] {
        if (auto ad = self.lock()) ad->onAdOpening.Raise();
    });
}

void SimulatedAdMobInterstitial::Destroy() {
    Log().info("AdMob: interstitial #{} Destroy", serial_);
    state_ = State::Destroyed;
}

// --- rewarded video -------------------------------------------------------------------------------

void SimulatedAdMobRewardedVideo::LoadAd(const AdRequest&, const std::string& adUnitId) {
    Log().info("AdMob: rewarded video LoadAd for {}", adUnitId);
    if (state_ != State::Empty) {
        Log().info("AdMob: rewarded video already {}", state_ == State::Loading  ? "loading"
                                                       : state_ == State::Loaded ? "loaded"
                                                                                 : "on screen");
        return;
    }
    adUnitId_ = adUnitId;
    state_ = State::Loading;
    const AdLoadOutcome outcome = networks_.RollLoad(AdNetworkId::AdMob);
    networks_.Post(
        networks_.Rates(AdNetworkId::AdMob).latency,
        [this, outcome] {
            if (state_ != State::Loading) return;
            if (outcome.filled) {
                state_ = State::Loaded;
                loadedAt_ = networks_.world().time.UnscaledNow();
                Log().info("AdMob: rewarded video loaded");
                onAdLoaded.Raise();
            } else {
                state_ = State::Empty;
                Log().info("AdMob: rewarded video failed to load: {}", outcome.message);
                onAdFailedToLoad.Raise(outcome.message);
            }
        },
        /*fromSdkThread=*/true);
}

void SimulatedAdMobRewardedVideo::Show() {
    Log().info("AdMob: rewarded video Show");
    if (state_ != State::Loaded) {
        Log().info("AdMob: rewarded video not shown: not loaded");
        return;
    }
    const bool stale = networks_.Expired(loadedAt_);
    if (stale || networks_.RollShowFailure(AdNetworkId::AdMob)) {
        state_ = State::Empty;
        Log().info("AdMob: rewarded video failed to show{}", stale ? ": expired" : "");
        networks_.Post(
            0, [this, stale] { onAdFailedToShow.Raise(stale ? "the video expired" : "the video could not play"); });
        return;
    }
    AdShow show;
    show.network = "AdMob";
    show.rewarded = true;
    show.personalised = networks_.admob().ConsentGranted();
    show.autoSkip = networks_.RollSkip(AdNetworkId::AdMob);
    show.onClicked = [this] { onAdLeavingApplication.Raise(); };
    show.onFinished = [this] {
        Log().info("AdMob: rewarded video rewarded");
        onAdRewarded.Raise(AdReward{"coins", 1});
    };
    show.onClosed = [this](bool) {
        state_ = State::Empty;
        Log().info("AdMob: rewarded video closed");
        onAdClosed.Raise();
    };
    if (!networks_.Open(std::move(show))) return;
    state_ = State::Showing;
    networks_.Post(0, [this] {
        onAdOpening.Raise();
        onAdStarted.Raise();
    });
}

}  // namespace engine::services

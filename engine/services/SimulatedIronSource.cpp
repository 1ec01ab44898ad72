#include "engine/services/SimulatedIronSource.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdShow.h"

namespace engine::services {

namespace {
spdlog::logger& Log() { return log::Get("Ads"); }
// Codes in the SDK's style: no fill, load failure, show failure, not initialised, not ready, expired.
constexpr int kNoFill = 509, kLoadFailed = 510, kShowFailed = 520, kNotInitialised = 508, kNotReady = 524,
              kExpired = 526;
const IronSourcePlacement kRewardedPlacement{"DefaultRewardedVideo", "Virtual Item", 1};
}  // namespace

SimulatedIronSource::SimulatedIronSource(AdNetworks& networks) : networks_(networks) {}

void SimulatedIronSource::Init(const std::string& appKey, IronSourceAdUnit unit) {
    const bool rewarded = unit == IronSourceAdUnit::RewardedVideo;
    Log().info("ironSource: init {} for {}", appKey, rewarded ? "rewarded video" : "interstitial");
    appKey_ = appKey;
    if (rewarded) {
        if (rewardedInitialized_) return;
        rewardedInitialized_ = true;
        LoadRewarded(networks_.Rates(AdNetworkId::IronSource).latency);
    } else {
        interstitialInitialized_ = true;
    }
}

void SimulatedIronSource::SetConsent(bool granted) {
    Log().info("ironSource: consent {}: {} adverts", granted ? "granted" : "not granted",
               granted ? "personalised" : "non-personalised");
    consentGranted_ = granted;
}

void SimulatedIronSource::SetClientSideCallbacks(bool on) {
    Log().info("ironSource: client-side callbacks {}", on ? "on" : "off");
    clientSideCallbacks_ = on;
}

std::string SimulatedIronSource::AdvertiserId() const {
    const uint32_t s = networks_.Settings().seed * 2654435761u;
    return fmt::format("{:08x}-5ad0-4f00-8000-{:012x}", s, uint64_t(s) * 40503u);
}

void SimulatedIronSource::ValidateIntegration() {
    Log().info("ironSource: integration {}: app key {}, rewarded video {}, interstitial {}",
               appKey_.empty() ? "incomplete" : "valid", appKey_.empty() ? "missing" : appKey_,
               rewardedInitialized_ ? "initialised" : "not initialised",
               interstitialInitialized_ ? "initialised" : "not initialised");
}

void SimulatedIronSource::OnApplicationPause(bool paused) {
    Log().info("ironSource: application {}", paused ? "paused" : "resumed");
    paused_ = paused;
}

void SimulatedIronSource::LoadInterstitial() {
    Log().info("ironSource: load interstitial");
    if (!interstitialInitialized_) {
        networks_.Post(0, [this] {
            Log().info("ironSource: interstitial load failed: not initialised");
            onInterstitialAdLoadFailed.Raise({kNotInitialised, "interstitial not initialised"});
        });
        return;
    }
    if (interstitial_ != State::Empty) {
        Log().info("ironSource: interstitial already {}", interstitial_ == State::Loading ? "loading" : "loaded");
        return;
    }
    interstitial_ = State::Loading;
    const AdLoadOutcome outcome = networks_.RollLoad(AdNetworkId::IronSource);
    networks_.Post(
        networks_.Rates(AdNetworkId::IronSource).latency,
        [this, outcome] {
            if (interstitial_ != State::Loading) return;
            if (outcome.filled) {
                interstitial_ = State::Ready;
                interstitialReadyAt_ = networks_.world().time.UnscaledNow();
                Log().info("ironSource: interstitial ready");
                onInterstitialAdReady.Raise();
            } else {
                interstitial_ = State::Empty;
                Log().info("ironSource: interstitial load failed: {}", outcome.message);
                onInterstitialAdLoadFailed.Raise(
                    {outcome.message == "no fill" ? kNoFill : kLoadFailed, outcome.message});
            }
        },
        /*fromSdkThread=*/true);
}

void SimulatedIronSource::ShowInterstitial() {
    Log().info("ironSource: show interstitial");
    const auto fail = [this](int code, std::string why) {
        Log().info("ironSource: interstitial show failed: {}", why);
        networks_.Post(0, [this, code, why] { onInterstitialAdShowFailed.Raise({code, why}); });
    };
    if (interstitial_ != State::Ready) return fail(kNotReady, "no interstitial loaded");
    if (networks_.Expired(interstitialReadyAt_)) {
        interstitial_ = State::Empty;
        return fail(kExpired, "the interstitial expired");
    }
    if (networks_.RollShowFailure(AdNetworkId::IronSource)) {
        interstitial_ = State::Empty;
        return fail(kShowFailed, "the interstitial failed to show");
    }
    AdShow show;
    show.network = "ironSource";
    show.personalised = consentGranted_;
    show.onClicked = [this] { onInterstitialAdClicked.Raise(); };
    show.onClosed = [this](bool) {
        interstitial_ = State::Empty;
        Log().info("ironSource: interstitial closed");
        onInterstitialAdClosed.Raise();
    };
    if (!networks_.Open(std::move(show))) return fail(kShowFailed, "another advert is on screen");
    interstitial_ = State::Showing;
    networks_.Post(0, [this] {
        onInterstitialAdOpened.Raise();
        onInterstitialAdShowSucceeded.Raise();
    });
}

void SimulatedIronSource::LoadRewarded(double delay) {
    rewarded_ = State::Loading;
    const AdLoadOutcome outcome = networks_.RollLoad(AdNetworkId::IronSource);
    networks_.Post(
        delay,
        [this, outcome] {
            if (rewarded_ != State::Loading) return;
            if (outcome.filled) {
                rewarded_ = State::Ready;
                rewardedReadyAt_ = networks_.world().time.UnscaledNow();
                Log().info("ironSource: rewarded video available");
                onRewardedVideoAvailabilityChanged.Raise(true);
            } else {
                Log().info("ironSource: rewarded video load failed: {}", outcome.message);
                const AdNetworkRates& r = networks_.Rates(AdNetworkId::IronSource);
                LoadRewarded(r.retrySeconds + r.latency);
            }
        },
        /*fromSdkThread=*/true);
}

void SimulatedIronSource::ShowRewardedVideo() {
    Log().info("ironSource: show rewarded video");
    const auto fail = [this](int code, std::string why) {
        Log().info("ironSource: rewarded video show failed: {}", why);
        networks_.Post(0, [this, code, why] { onRewardedVideoAdShowFailed.Raise({code, why}); });
    };
    if (rewarded_ != State::Ready) return fail(kNotReady, "no rewarded video available");
    // A stale video fails as a failed play does: unavailable, loading afresh.
    const bool stale = networks_.Expired(rewardedReadyAt_);
    if (stale || networks_.RollShowFailure(AdNetworkId::IronSource)) {
        LoadRewarded(networks_.Rates(AdNetworkId::IronSource).latency);
        networks_.Post(0, [this] { onRewardedVideoAvailabilityChanged.Raise(false); });
        return fail(stale ? kExpired : kShowFailed, stale ? "the video expired" : "the video failed to play");
    }
    AdShow show;
    show.network = "ironSource";
    show.rewarded = true;
    show.personalised = consentGranted_;
    show.autoSkip = networks_.RollSkip(AdNetworkId::IronSource);
    show.onClicked = [this] { onRewardedVideoAdClicked.Raise(kRewardedPlacement); };
    show.onFinished = [this] {
        Log().info("ironSource: rewarded video ended, rewarded");
        onRewardedVideoAdEnded.Raise();
        onRewardedVideoAdRewarded.Raise(kRewardedPlacement);
    };
    show.onClosed = [this](bool) {
        Log().info("ironSource: rewarded video closed");
        onRewardedVideoAdClosed.Raise();
        LoadRewarded(networks_.Rates(AdNetworkId::IronSource).latency);
    };
    if (!networks_.Open(std::move(show))) return fail(kShowFailed, "another advert is on screen");
    rewarded_ = State::Showing;
    networks_.Post(0, [this] {
        onRewardedVideoAvailabilityChanged.Raise(false);
        onRewardedVideoAdOpened.Raise();
        onRewardedVideoAdStarted.Raise();
    });
}

}  // namespace engine::services

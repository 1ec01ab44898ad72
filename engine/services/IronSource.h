#pragma once
// ironSource, simulated: an app key initialises each ad unit. Interstitials fill only when loaded;
// rewarded videos load by themselves after initialisation, again after every show and (after a failed
// load) once AdSettings' retry time has passed, announcing each change of availability.
#include <string>

#include "engine/services/AdEvent.h"

namespace engine::services {

class AdNetworks;

enum class IronSourceAdUnit { RewardedVideo, Interstitial };

struct IronSourceError {
    int code = 0;
    std::string description;
};

struct IronSourcePlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

class IronSource {
public:
    AdEvent<> onInterstitialAdReady;
    AdEvent<IronSourceError> onInterstitialAdLoadFailed;
    AdEvent<> onInterstitialAdShowSucceeded;
    AdEvent<IronSourceError> onInterstitialAdShowFailed;
    AdEvent<> onInterstitialAdClicked;
    AdEvent<> onInterstitialAdOpened;
    AdEvent<> onInterstitialAdClosed;

    AdEvent<> onRewardedVideoAdOpened;
    AdEvent<> onRewardedVideoAdClosed;
    AdEvent<bool> onRewardedVideoAvailabilityChanged;
    AdEvent<> onRewardedVideoAdStarted;
    AdEvent<> onRewardedVideoAdEnded;
    AdEvent<IronSourcePlacement> onRewardedVideoAdRewarded;
    AdEvent<IronSourceError> onRewardedVideoAdShowFailed;
    AdEvent<IronSourcePlacement> onRewardedVideoAdClicked;

    explicit IronSource(AdNetworks& networks);

    void Init(const std::string& appKey, IronSourceAdUnit unit);
    void SetClientSideCallbacks(bool on);
    // Whether the player agreed to personalised adverts (told before Init); non-personalised until told.
    void SetConsent(bool granted);
    bool ConsentGranted() const { return consentGranted_; }
    // A made-up identifier, the same for every run of one seed.
    std::string AdvertiserId() const;
    // Writes the integration's state to the log.
    void ValidateIntegration();
    void OnApplicationPause(bool paused);

    bool IsInterstitialReady() const { return interstitial_ == State::Ready; }
    void LoadInterstitial();
    void ShowInterstitial();

    bool IsRewardedVideoAvailable() const { return rewarded_ == State::Ready; }
    void ShowRewardedVideo();

    bool Paused() const { return paused_; }
    bool ClientSideCallbacks() const { return clientSideCallbacks_; }

private:
    enum class State { Empty, Loading, Ready, Showing };
    void LoadRewarded(double delay);

    AdNetworks& networks_;
    std::string appKey_;
    bool rewardedInitialized_ = false;
    bool interstitialInitialized_ = false;
    bool clientSideCallbacks_ = false;
    bool consentGranted_ = false;
    bool paused_ = false;
    State interstitial_ = State::Empty;
    State rewarded_ = State::Empty;
    double interstitialReadyAt_ = 0, rewardedReadyAt_ = 0;  // unscaled seconds
};

}  // namespace engine::services

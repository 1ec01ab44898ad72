#pragma once
// ironSource as the ad controller calls it: an app key initialises each ad unit; interstitials fill
// only when loaded, rewarded videos load by themselves and announce each change of availability.
// AdSdks.h says what a platform's adapter behind it must do; SimulatedIronSource is the desktop's.
#include <string>

#include "engine/services/AdEvent.h"

namespace engine::services {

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
    virtual ~IronSource() = default;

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

    virtual void Init(const std::string& appKey, IronSourceAdUnit unit) = 0;
    virtual void SetClientSideCallbacks(bool on) = 0;
    // Whether the player agreed to personalised adverts (told before Init); non-personalised until told.
    virtual void SetConsent(bool granted) = 0;
    virtual std::string AdvertiserId() const = 0;
    // Writes the integration's state to the log.
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
};

}  // namespace engine::services

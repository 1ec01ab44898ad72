#pragma once
// AdMob as the ad controller calls it: interstitials made per ad unit, which fill only once loaded,
// and the network's single rewarded-video object. AdSdks.h says what a platform's adapter behind it
// must do; SimulatedAdMob is the desktop's.
#include <functional>
#include <memory>
#include <string>

#include "engine/services/AdEvent.h"

namespace engine::services {

// A default request: no targeting, no extras.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0;
};

class AdMobInterstitial {
public:
    virtual ~AdMobInterstitial() = default;

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;  // the reason
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;       // the player tapped the advert
    AdEvent<std::string> onAdFailedToShow;  // the reason (a stale advert, a failed play)

    // A loaded interstitial older than this is stale, as the network's are: it fails to show.
    static constexpr double kExpirySeconds = 3600;

    virtual const std::string& AdUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Loaded and not yet shown; a destroyed interstitial is never loaded.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Frees the advert; later calls do nothing and an answer still on its way is dropped.
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;
};

class AdMobRewardedVideo {
public:
    virtual ~AdMobRewardedVideo() = default;

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdStarted;
    AdEvent<AdReward> onAdRewarded;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;
    AdEvent<std::string> onAdFailedToShow;  // the reason (stale, a failed play); a new one must load

    // Ignored (logged) while a video is loading, loaded or on screen.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdMob {
public:
    virtual ~AdMob() = default;
    // `onComplete` follows from the frame loop.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Whether the player agreed to personalised adverts (told before Initialize).
    virtual void SetConsent(bool granted) = 0;
    virtual std::shared_ptr<AdMobInterstitial> CreateInterstitial(std::string adUnitId) = 0;
    // The network's one rewarded-video object.
    virtual AdMobRewardedVideo& RewardedVideo() = 0;
};

}  // namespace engine::services

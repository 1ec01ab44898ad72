#pragma once
// AdMob, simulated: interstitials made per ad unit, which fill only once loaded, and the single
// rewarded-video object, which loads when asked. See AdNetworks for timing and chances.
#include <functional>
#include <memory>
#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdNetworks.h"

namespace engine::services {

// A default request: no targeting, no extras.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0;
};

class AdMobInterstitial : public std::enable_shared_from_this<AdMobInterstitial> {
public:
    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;  // the reason
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;       // the player tapped the advert
    AdEvent<std::string> onAdFailedToShow;  // the reason (a stale advert, a failed play)

    // A loaded interstitial older than this is stale, as the network's are: it fails to show.
    static constexpr double kExpirySeconds = AdNetworks::kExpirySeconds;

    const std::string& AdUnitId() const { return adUnitId_; }
    void LoadAd(const AdRequest& request);
    // Loaded and not yet shown; a destroyed interstitial is never loaded.
    bool IsLoaded() const { return state_ == State::Loaded; }
    void Show();
    // Frees the advert; later calls do nothing and an answer still on its way is dropped.
    void Destroy();
    bool IsDestroyed() const { return state_ == State::Destroyed; }

    AdMobInterstitial(AdNetworks& networks, std::string adUnitId, int serial);

private:
    enum class State { Empty, Loading, Loaded, Showing, Shown, Destroyed };
    AdNetworks& networks_;
    std::string adUnitId_;
    int serial_;  // names the interstitial in the log
    State state_ = State::Empty;
    double loadedAt_ = 0;  // unscaled seconds
};

class AdMobRewardedVideo {
public:
    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdStarted;
    AdEvent<AdReward> onAdRewarded;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;
    AdEvent<std::string> onAdFailedToShow;  // the reason (stale, a failed play); a new one must load

    // Ignored (logged) while a video is loading, loaded or on screen.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return state_ == State::Loaded; }
    void Show();

    explicit AdMobRewardedVideo(AdNetworks& networks) : networks_(networks) {}

private:
    enum class State { Empty, Loading, Loaded, Showing };
    AdNetworks& networks_;
    std::string adUnitId_;
    State state_ = State::Empty;
    double loadedAt_ = 0;  // unscaled seconds
};

class AdMob {
public:
    explicit AdMob(AdNetworks& networks);
    // `onComplete` follows from the frame loop.
    void Initialize(std::function<void()> onComplete);
    bool Initialized() const { return initialized_; }
    // Whether the player agreed to personalised adverts (told before Initialize).
    void SetConsent(bool granted);
    bool ConsentGranted() const { return consentGranted_; }
    std::shared_ptr<AdMobInterstitial> CreateInterstitial(std::string adUnitId);
    // The network's one rewarded-video object.
    AdMobRewardedVideo& RewardedVideo() { return rewarded_; }

private:
    AdNetworks& networks_;
    AdMobRewardedVideo rewarded_;
    int interstitials_ = 0;
    bool initialized_ = false;
    bool consentGranted_ = false;
};

}  // namespace engine::services

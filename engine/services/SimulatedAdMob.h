#pragma once
// AdMob, simulated: interstitials made per ad unit, which fill only once loaded, and the single
// rewarded-video object, which loads when asked. See AdNetworks for timing and chances.
#include <functional>
#include <memory>
#include <string>

#include "engine/services/AdMob.h"

namespace engine::services {

class AdNetworks;

class SimulatedAdMobInterstitial : public AdMobInterstitial,
                                   public std::enable_shared_from_this<SimulatedAdMobInterstitial> {
public:
    SimulatedAdMobInterstitial(AdNetworks& networks, std::string adUnitId, int serial);

    const std::string& AdUnitId() const override { return adUnitId_; }
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;
    void Destroy() override;
    bool IsDestroyed() const override { return state_ == State::Destroyed; }

private:
    enum class State { Empty, Loading, Loaded, Showing, Shown, Destroyed };
    AdNetworks& networks_;
    std::string adUnitId_;
    int serial_;  // names the interstitial in the log
    State state_ = State::Empty;
    double loadedAt_ = 0;  // unscaled seconds
};

class SimulatedAdMobRewardedVideo : public AdMobRewardedVideo {
public:
    explicit SimulatedAdMobRewardedVideo(AdNetworks& networks) : networks_(networks) {}

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

private:
    enum class State { Empty, Loading, Loaded, Showing };
    AdNetworks& networks_;
    std::string adUnitId_;
    State state_ = State::Empty;
    double loadedAt_ = 0;  // unscaled seconds
};

class SimulatedAdMob : public AdMob {
public:
    explicit SimulatedAdMob(AdNetworks& networks);
    void Initialize(std::function<void()> onComplete) override;
    void SetConsent(bool granted) override;
    std::shared_ptr<AdMobInterstitial> CreateInterstitial(std::string adUnitId) override;
    SimulatedAdMobRewardedVideo& RewardedVideo() override { return rewarded_; }

    // What the simulation was told (tests).
    bool Initialized() const { return initialized_; }
    bool ConsentGranted() const { return consentGranted_; }

private:
    AdNetworks& networks_;
    SimulatedAdMobRewardedVideo rewarded_;
    int interstitials_ = 0;
    bool initialized_ = false;
    bool consentGranted_ = false;
};

}  // namespace engine::services

#pragma once
// ironSource, simulated: an app key initialises each ad unit. Interstitials fill only when loaded;
// rewarded videos load by themselves after initialisation, again after every show and (after a failed
// load) once AdSettings' retry time has passed, announcing each change of availability.
#include <string>

#include "engine/services/IronSource.h"

namespace engine::services {

class AdNetworks;

class SimulatedIronSource : public IronSource {
public:
    explicit SimulatedIronSource(AdNetworks& networks);

    void Init(const std::string& appKey, IronSourceAdUnit unit) override;
    void SetClientSideCallbacks(bool on) override;
    void SetConsent(bool granted) override;
    // A made-up identifier, the same for every run of one seed.
    std::string AdvertiserId() const override;
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override;

    bool IsInterstitialReady() const override { return interstitial_ == State::Ready; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() const override { return rewarded_ == State::Ready; }
    void ShowRewardedVideo() override;

    // What the simulation was told (tests).
    bool Paused() const { return paused_; }
    bool ClientSideCallbacks() const { return clientSideCallbacks_; }
    bool ConsentGranted() const { return consentGranted_; }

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

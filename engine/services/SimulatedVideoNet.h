#pragma once
// VideoNet, simulated: a game identifier initialises it, after which each placement loads by itself
// and loads again after every show (and, after a failed load, once AdSettings' retry time has
// passed). "video" is an interstitial placement, "rewardedVideo" a rewarded one; the settings file
// does not change that, since the placements are the game's dashboard.
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/VideoNet.h"

namespace engine::services {

class AdNetworks;

class SimulatedVideoNet : public VideoNet {
public:
    explicit SimulatedVideoNet(AdNetworks& networks);

    void AddListener(VideoNetListener* listener) override;
    void RemoveListener(VideoNetListener* listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    void SetConsent(bool granted) override;
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;

    // What the simulation was told (tests).
    bool IsInitialized() const { return initialized_; }
    bool ConsentGranted() const { return consentGranted_; }

private:
    struct Placement {
        std::string id;
        bool rewarded;
        enum class State { Empty, Loading, Ready, Showing } state = State::Empty;
        double readyAt = 0;  // unscaled seconds
    };
    Placement* Find(std::string_view id);
    const Placement* Find(std::string_view id) const;
    void Load(Placement& p, double delay);
    template <class Fn>
    void Tell(Fn&& fn);  // every listener, as they are at the answer

    AdNetworks& networks_;
    std::vector<VideoNetListener*> listeners_;
    std::vector<Placement> placements_;
    bool initialized_ = false;
    bool consentGranted_ = false;
};

}  // namespace engine::services

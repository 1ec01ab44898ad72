#pragma once
// VideoNet, simulated: a game identifier initialises it, after which each placement loads by itself
// and loads again after every show (and, after a failed load, once AdSettings' retry time has
// passed). "video" is an interstitial placement, "rewardedVideo" a rewarded one; the settings file
// does not change that, since the placements are the game's dashboard.
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

class AdNetworks;

enum class ShowResult { Failed, Skipped, Finished };
const char* ShowResultName(ShowResult result);

class VideoNetListener {
public:
    virtual ~VideoNetListener() = default;
    virtual void OnVideoNetReady(const std::string& placementId) = 0;
    virtual void OnVideoNetDidError(const std::string& message) = 0;
    virtual void OnVideoNetDidStart(const std::string& placementId) = 0;
    virtual void OnVideoNetDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class VideoNet {
public:
    static constexpr const char* kInterstitialPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit VideoNet(AdNetworks& networks);

    // A listener must be removed before it is destroyed.
    void AddListener(VideoNetListener* listener);
    void RemoveListener(VideoNetListener* listener);
    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    // Whether the player agreed to personalised adverts; non-personalised until told.
    void SetConsent(bool granted);
    bool ConsentGranted() const { return consentGranted_; }
    bool IsReady(std::string_view placementId) const;
    // Shows the placement; one that is not ready answers with an error and a failed finish.
    void Show(std::string_view placementId);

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

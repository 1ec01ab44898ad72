#pragma once
// VideoNet as the ad controller calls it: a game identifier initialises it, after which each
// placement loads by itself. "video" is an interstitial placement, "rewardedVideo" a rewarded one.
// AdSdks.h says what a platform's adapter behind it must do; SimulatedVideoNet is the desktop's.
#include <string>
#include <string_view>

namespace engine::services {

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

    virtual ~VideoNet() = default;
    // A listener must be removed before it is destroyed.
    virtual void AddListener(VideoNetListener* listener) = 0;
    virtual void RemoveListener(VideoNetListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // Whether the player agreed to personalised adverts; non-personalised until told.
    virtual void SetConsent(bool granted) = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    // Shows the placement; one that is not ready answers with an error and a failed finish.
    virtual void Show(std::string_view placementId) = 0;
};

}  // namespace engine::services

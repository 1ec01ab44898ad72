#pragma once
// Rewarded videos: a rotating position in the configured rewarded order picks the network tried
// first, the chain falls back to the other two and tells the player with a toast when none has a
// video, and every network's completion reaches the one success point. Held by the ad controller.
#include <optional>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/services/VideoNet.h"
#include "game/ads/AdHost.h"
#include "game/ads/LoadBackoff.h"

namespace engine::services {
class AdMobRewardedVideo;
}

namespace game {

class RewardedMediation {
public:
    // The holder's fields this piece reads, live.
    struct Fields {
        const std::string& admobRewardedID;
        const std::string& videoNetRewardedVideoAd;
    };

    static constexpr const char* kAdmobNothingReady = N_("Ads are not ready to show.Please try again.");
    static constexpr const char* kOthersNothingReady = N_("Ads are not ready. Please Tap again.");

    RewardedMediation(AdHost& host, Fields fields);

    // "ShowRewardedVideo", "ShowVideoNetRewardedAd", and "AdmobRewardedBackoffEnds".
    void RegisterCalls(const AddCall& add);
    // ironSource's rewarded callbacks: its reward reaches the success point, the rest is logged.
    void RegisterIronSourceEvents();
    // Takes AdMob's rewarded-video object and subscribes to its events (the first menu visit).
    void InitializeRewardedAdEvents();

    // The rewarded-video button: the chain of the network due, falling back to the other two.
    void ShowRewardedVideo();
    // VideoNet's rewarded placement, untested and outside the chains (the free gift's video).
    void ShowVideoNetRewardedAd();
    void ShowAdmobRewardedAd();
    // Asks AdMob for a rewarded video unless one is asked for and has not closed.
    void RequestRewardBasedVideo();
    // VideoNet's finish callback: a finished rewarded placement is a success.
    void OnVideoNetDidFinish(const std::string& placementId, engine::services::ShowResult showResult);

    bool RewardedRequested() const { return admobRewardedAdRequested; }

private:
    std::optional<float> RewardedDue() const;
    void Priority_Admob_Reward();
    void Priority_VideoNet_Reward();
    void Priority_IronSource_Reward();
    void VideoSuccessEvent();
    bool AdmobRewardedLoaded() const;
    bool VideoNetReady() const;
    bool IronSourceRewardedAvailable() const;
    void ShowAdmobRewarded();
    void ShowIronSourceRewarded();
    // A failed AdMob load blocks new requests only until its backoff ends.
    void AdmobRewardedBackoffEnds();

    AdHost& host_;
    Fields f_;

    engine::services::AdMobRewardedVideo* rewardBasedVideo = nullptr;  // taken at the first menu visit
    bool admobRewardedAdRequested = false;  // an AdMob rewarded video is asked for and has not closed
    LoadBackoff admobBackoff_{3};
};

}  // namespace game

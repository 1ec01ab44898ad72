// The ad controller's rewarded videos: a rotating position in the configured order picks the network
// tried first, the chain falls back to the other two and tells the player when none has a video, and
// every network's completion reaches the one success point.
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/IronSource.h"
#include "game/ads/AdScript.h"
#include "game/promo/QuillonXMLReader.h"
#include "game/state/GameEnumsData.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }

// Shown by the chain that starts with AdMob; the other two chains share the second text.
constexpr const char* kAdmobNothingReady = "Ads are not ready to show.Please try again.";
constexpr const char* kOthersNothingReady = "Ads are not ready. Please Tap again.";

}  // namespace

// Reads the code configured for the current position without moving the position on. It is empty
// when there is no configuration reader, and ShowRewardedVideo then matches no network.
std::optional<float> AdScript::RewardedDue() {
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    if (!reader) return std::nullopt;
    return OrderCode(reader->rewardedAdsOrderData, GameEnumsData::rewardedAdsOrder);
}

void AdScript::ShowRewardedVideo() {
    const std::optional<float> due = RewardedDue();
    Log().info("rewarded video asked for at position {}: code {}", GameEnumsData::rewardedAdsOrder,
               due ? fmt::format("{:g}", *due) : std::string("none"));
    // An empty optional equals none of the three numbers, and a code such as 1.5 matches none
    // either, so in both cases this press starts no chain.
    if (due == 0.0f) Priority_Admob_Reward();
    else if (due == 1.0f) Priority_VideoNet_Reward();
    else if (due == 2.0f) Priority_IronSource_Reward();
    // The position moves on after every press, whether or not a video was shown, and wraps: 0, 1,
    // 2, then 0 again. It is kept in GameEnumsData rather than here, so it does not belong to one
    // controller object.
    if (++GameEnumsData::rewardedAdsOrder > 2) GameEnumsData::rewardedAdsOrder = 0;
}

// Asks the networks in the order AdMob, VideoNet, IronSource and shows the first that is ready.
// Only when all three have nothing does it ask AdMob to load, so that a later press may find a
// video, and tells the player.
void AdScript::Priority_Admob_Reward() {
    if (AdmobRewardedLoaded()) {
        ShowAdmobRewarded();
    } else if (VideoNetReady(videoNetRewardedVideoAd)) {
        ShowVideoNetRewardedAd();
    } else if (IronSourceRewardedAvailable()) {
        ShowIronSourceRewarded();
    } else {
        RequestRewardBasedVideo();
        ShowToast(kAdmobNothingReady);
    }
}

// Order VideoNet, AdMob, IronSource. Once the first two have nothing, AdMob is asked to load
// before IronSource is tried, so the request goes out even when IronSource then shows its video.
void AdScript::Priority_VideoNet_Reward() {
    if (VideoNetReady(videoNetRewardedVideoAd)) {
        ShowVideoNetRewardedAd();
    } else if (AdmobRewardedLoaded()) {
        ShowAdmobRewarded();
    } else {
        RequestRewardBasedVideo();
        if (IronSourceRewardedAvailable()) ShowIronSourceRewarded();
        else ShowToast(kOthersNothingReady);
    }
}

// Order IronSource, AdMob, VideoNet. After the AdMob request IronSource is asked a second time, so
// a video that became available since the first check is still shown instead of the toast.
void AdScript::Priority_IronSource_Reward() {
    if (IronSourceRewardedAvailable()) {
        ShowIronSourceRewarded();
    } else if (AdmobRewardedLoaded()) {
        ShowAdmobRewarded();
    } else if (VideoNetReady(videoNetRewardedVideoAd)) {
        ShowVideoNetRewardedAd();
    } else {
        RequestRewardBasedVideo();
        if (IronSourceRewardedAvailable()) ShowIronSourceRewarded();
        else ShowToast(kOthersNothingReady);
    }
}

void AdScript::ShowVideoNetRewardedAd() {
    if (auto* networks = Networks()) networks->videoNet().Show(videoNetRewardedVideoAd);
}

// Shows AdMob's video alone, with no fallback, toast or new request when nothing is loaded.
void AdScript::ShowAdmobRewardedAd() {
    if (AdmobRewardedLoaded()) ShowAdmobRewarded();
}

// Before the first menu visit there is no rewarded object yet: AdMob has nothing loaded.
bool AdScript::AdmobRewardedLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

bool AdScript::IronSourceRewardedAvailable() const {
    const auto* networks = world().GetSystem<engine::services::AdNetworks>();
    return networks && networks->ironSource().IsRewardedVideoAvailable();
}

// Has no null check of its own: call it only after AdmobRewardedLoaded() has returned true, which
// also proves that rewardBasedVideo is set.
void AdScript::ShowAdmobRewarded() { rewardBasedVideo->Show(); }

void AdScript::ShowIronSourceRewarded() {
    if (auto* networks = Networks()) networks->ironSource().ShowRewardedVideo();
}

// Keeps to one AdMob request at a time: admobRewardedAdRequested blocks further loads until the
// ad's close handler clears it. The early return before the menu visit leaves the flag false, so a
// later call can still load.
void AdScript::RequestRewardBasedVideo() {
    if (admobRewardedAdRequested) return;
    if (!rewardBasedVideo) {
        Log().info("AdMob rewarded video not asked for: the menu has not been visited yet");
        return;
    }
    rewardBasedVideo->LoadAd(engine::services::AdRequest{}, admobRewardedID);
    admobRewardedAdRequested = true;
}

// Fetches AdMob's rewarded object and connects its events. Until this has run with the networks
// present, rewardBasedVideo stays null and AdMob counts as not loaded. Each subscription carries
// the life token, because two of the handlers capture this and must not run after the controller
// is gone.
void AdScript::InitializeRewardedAdEvents() {
    auto* networks = Networks();
    if (!networks) return;
    rewardBasedVideo = &networks->admob().RewardedVideo();
    const auto guard = lifeToken();
    rewardBasedVideo->onAdLoaded.Subscribe([] { Log().info("HandleRewardBasedVideoLoaded"); }, guard);
    rewardBasedVideo->onAdFailedToLoad.Subscribe(
        [](const std::string& message) { Log().info("HandleRewardBasedVideoFailedToLoad: {}", message); }, guard);
    rewardBasedVideo->onAdOpening.Subscribe([] { Log().info("HandleRewardBasedVideoOpened"); }, guard);
    rewardBasedVideo->onAdStarted.Subscribe([] { Log().info("HandleRewardBasedVideoStarted"); }, guard);
    rewardBasedVideo->onAdRewarded.Subscribe(
        [this](const engine::services::AdReward& reward) {
            Log().info("HandleRewardBasedVideoRewarded: {} {}", reward.type, reward.amount);
            VideoSuccessEvent();
        },
        guard);
    rewardBasedVideo->onAdClosed.Subscribe(
        [this] {
            Log().info("HandleRewardBasedVideoClosed");
            // The flag has to be cleared first; otherwise RequestRewardBasedVideo would return at
            // once and no next video would be loaded.
            admobRewardedAdRequested = false;
            RequestRewardBasedVideo();
        },
        guard);
    rewardBasedVideo->onAdLeavingApplication.Subscribe([] { Log().info("HandleRewardBasedVideoLeftApplication"); },
                                                       guard);
}

// Pays only for a video of the rewarded placement that was watched to the end. Any other result,
// or a finish reported for another placement, ends here with just the log line.
void AdScript::OnVideoNetDidFinish(const std::string& placementId, engine::services::ShowResult showResult) {
    Log().info("OnVideoNetDidFinish {} {}", placementId, engine::services::ShowResultName(showResult));
    if (showResult != engine::services::ShowResult::Finished) return;
    if (placementId == videoNetRewardedVideoAd) VideoSuccessEvent();
}

// The one success point of every network, reached once per rewarded video watched to the end. It
// stores nothing; whoever listens on rewardSuccessEvent decides what the video paid.
void AdScript::VideoSuccessEvent() {
    Log().info("rewarded video watched to the end");
    if (rewardSuccessEvent) rewardSuccessEvent(true);
    // After another network's video this loads an AdMob one if none has been asked for. While
    // AdMob's own request is still marked, the reload is left to the close handler.
    if (!admobRewardedAdRequested) RequestRewardBasedVideo();
}

}  // namespace game

#include "game/ads/RewardedMediation.h"

#include <optional>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/Log.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdSdks.h"
#include "engine/services/IronSource.h"
#include "engine/services/VideoNet.h"
#include "game/state/GameEnumsData.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }
}  // namespace

RewardedMediation::RewardedMediation(AdHost& host, Fields fields) : host_(host), f_(fields) {}

void RewardedMediation::RegisterCalls(const AddCall& add) {
    add("ShowRewardedVideo", [this] { ShowRewardedVideo(); });
    add("ShowVideoNetRewardedAd", [this] { ShowVideoNetRewardedAd(); });
    add("AdmobRewardedBackoffEnds", [this] { AdmobRewardedBackoffEnds(); });
}

void RewardedMediation::RegisterIronSourceEvents() {
    auto* networks = host_.Networks();
    if (!networks) return;
    engine::services::IronSource& is = networks->ironSource();
    const auto guard = host_.Guard();
    const auto note = [](const char* what) { return [what] { Log().info("ironSource {}", what); }; };
    is.onRewardedVideoAdOpened.Subscribe(note("RewardedVideoAdOpenedEvent"), guard);
    is.onRewardedVideoAdClosed.Subscribe(note("RewardedVideoAdClosedEvent"), guard);
    is.onRewardedVideoAvailabilityChanged.Subscribe(
        [](bool available) { Log().info("ironSource RewardedVideoAvailabilityChangedEvent: {}", available); }, guard);
    is.onRewardedVideoAdStarted.Subscribe(note("RewardedVideoAdStartedEvent"), guard);
    is.onRewardedVideoAdEnded.Subscribe(note("RewardedVideoAdEndedEvent"), guard);
    is.onRewardedVideoAdRewarded.Subscribe(
        [this](const engine::services::IronSourcePlacement& p) {
            Log().info("ironSource RewardedVideoAdRewardedEvent: {} {}", p.rewardName, p.rewardAmount);
            VideoSuccessEvent();
        },
        guard);
    is.onRewardedVideoAdShowFailed.Subscribe(
        [](const engine::services::IronSourceError& e) {
            Log().info("ironSource RewardedVideoAdShowFailedEvent: {} {}", e.code, e.description);
        },
        guard);
    is.onRewardedVideoAdClicked.Subscribe(
        [](const engine::services::IronSourcePlacement& p) {
            Log().info("ironSource RewardedVideoAdClickedEvent: {}", p.placementName);
        },
        guard);
}

std::optional<float> RewardedMediation::RewardedDue() const {
    const std::optional<AdConfig> config = host_.Configuration();
    if (!config) return std::nullopt;
    return OrderCode(config->rewardedAdsOrderData, GameEnumsData::rewardedAdsOrder);
}

void RewardedMediation::ShowRewardedVideo() {
    const std::optional<float> due = RewardedDue();
    Log().info("rewarded video asked for at position {}: code {}", GameEnumsData::rewardedAdsOrder,
               due ? fmt::format("{:g}", *due) : std::string("none"));
    if (due == 0.0f) Priority_Admob_Reward();
    else if (due == 1.0f) Priority_VideoNet_Reward();
    else if (due == 2.0f) Priority_IronSource_Reward();
    if (++GameEnumsData::rewardedAdsOrder > 2) GameEnumsData::rewardedAdsOrder = 0;
}

void RewardedMediation::Priority_Admob_Reward() {
    if (AdmobRewardedLoaded()) {
        ShowAdmobRewarded();
    } else if (VideoNetReady()) {
        ShowVideoNetRewardedAd();
    } else if (IronSourceRewardedAvailable()) {
        ShowIronSourceRewarded();
    } else {
        RequestRewardBasedVideo();
        host_.ShowToast(engine::i18n::TrDynamic(kAdmobNothingReady).Resolve());
    }
}

void RewardedMediation::Priority_VideoNet_Reward() {
    if (VideoNetReady()) {
        ShowVideoNetRewardedAd();
    } else if (AdmobRewardedLoaded()) {
        ShowAdmobRewarded();
    } else {
        RequestRewardBasedVideo();
        if (IronSourceRewardedAvailable()) ShowIronSourceRewarded();
        else host_.ShowToast(engine::i18n::TrDynamic(kOthersNothingReady).Resolve());
    }
}

void RewardedMediation::Priority_IronSource_Reward() {
    if (IronSourceRewardedAvailable()) {
        ShowIronSourceRewarded();
    } else if (AdmobRewardedLoaded()) {
        ShowAdmobRewarded();
    } else if (VideoNetReady()) {
        ShowVideoNetRewardedAd();
    } else {
        RequestRewardBasedVideo();
        if (IronSourceRewardedAvailable()) ShowIronSourceRewarded();
        else host_.ShowToast(engine::i18n::TrDynamic(kOthersNothingReady).Resolve());
    }
}

// Shown without a readiness test, as the gift's button asks; when VideoNet has nothing the player
// still hears back, in VideoNet's own words, instead of a tap that does nothing.
void RewardedMediation::ShowVideoNetRewardedAd() {
    auto* networks = host_.Networks();
    if (!networks) return;
    const bool ready = networks->videoNet().IsReady(f_.videoNetRewardedVideoAd);
    networks->videoNet().Show(f_.videoNetRewardedVideoAd);
    if (!ready) host_.ShowToast(engine::i18n::TrDynamic(kOthersNothingReady).Resolve());
}

void RewardedMediation::ShowAdmobRewardedAd() {
    if (AdmobRewardedLoaded()) ShowAdmobRewarded();
}

// Before the first menu visit there is no rewarded object yet: AdMob has nothing loaded.
bool RewardedMediation::AdmobRewardedLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

bool RewardedMediation::VideoNetReady() const {
    auto* networks = host_.Networks();
    return networks && networks->videoNet().IsReady(f_.videoNetRewardedVideoAd);
}

bool RewardedMediation::IronSourceRewardedAvailable() const {
    auto* networks = host_.Networks();
    return networks && networks->ironSource().IsRewardedVideoAvailable();
}

void RewardedMediation::ShowAdmobRewarded() { rewardBasedVideo->Show(); }

void RewardedMediation::ShowIronSourceRewarded() {
    if (auto* networks = host_.Networks()) networks->ironSource().ShowRewardedVideo();
}

void RewardedMediation::RequestRewardBasedVideo() {
    if (admobRewardedAdRequested) return;
    if (!rewardBasedVideo) {
        Log().info("AdMob rewarded video not asked for: the menu has not been visited yet");
        return;
    }
    rewardBasedVideo->LoadAd(engine::services::AdRequest{}, f_.admobRewardedID);
    admobRewardedAdRequested = true;
}

void RewardedMediation::AdmobRewardedBackoffEnds() {
    if (rewardBasedVideo && !rewardBasedVideo->IsLoaded()) admobRewardedAdRequested = false;
}

void RewardedMediation::InitializeRewardedAdEvents() {
    auto* networks = host_.Networks();
    if (!networks) return;
    rewardBasedVideo = &networks->admob().RewardedVideo();
    const auto guard = host_.Guard();
    rewardBasedVideo->onAdLoaded.Subscribe(
        [this] {
            Log().info("HandleRewardBasedVideoLoaded");
            admobBackoff_.Filled();
        },
        guard);
    rewardBasedVideo->onAdFailedToLoad.Subscribe(
        [this](const std::string& message) {
            const float wait = admobBackoff_.Failed();
            Log().info("HandleRewardBasedVideoFailedToLoad: {}; asked for again in {:.0f} s at the earliest", message,
                       wait);
            host_.Defer("AdmobRewardedBackoffEnds", wait);
        },
        guard);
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
            admobRewardedAdRequested = false;
            RequestRewardBasedVideo();
        },
        guard);
    rewardBasedVideo->onAdLeavingApplication.Subscribe([] { Log().info("HandleRewardBasedVideoLeftApplication"); },
                                                       guard);
    // A video that cannot play is gone: without this the request flag stayed set for the run.
    rewardBasedVideo->onAdFailedToShow.Subscribe(
        [this](const std::string& message) {
            Log().info("HandleRewardBasedVideoFailedToShow: {}", message);
            admobRewardedAdRequested = false;
            RequestRewardBasedVideo();
        },
        guard);
}

void RewardedMediation::OnVideoNetDidFinish(const std::string& placementId, engine::services::ShowResult showResult) {
    Log().info("OnVideoNetDidFinish {} {}", placementId, engine::services::ShowResultName(showResult));
    if (showResult != engine::services::ShowResult::Finished) return;
    if (placementId == f_.videoNetRewardedVideoAd) VideoSuccessEvent();
}

// The one success point of every network, reached once per rewarded video watched to the end.
void RewardedMediation::VideoSuccessEvent() {
    Log().info("rewarded video watched to the end");
    host_.RewardedVideoWatched();
    if (!admobRewardedAdRequested) RequestRewardBasedVideo();
}

}  // namespace game

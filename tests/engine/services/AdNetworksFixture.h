#pragma once
// A world with the UI and the simulated ad networks on the manual clock, and a journal of the
// answers the networks gave, in the order the game heard them.
#include <string>
#include <vector>

#include "engine/services/AdMob.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/IronSource.h"
#include "engine/services/VideoNet.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldFixture.h"

namespace ads_testing {

class AdNetworksFixture : public testing_support::WorldFixture, public engine::services::VideoNetListener {
protected:
    // The base class is built first, so world can be used here. The UI system is thus in place
    // before Make adds the networks.
    engine::ui::UiSystem* ui = &world.AddSystem<engine::ui::UiSystem>(world);
    // Null until Make has run. Overlay() and the network accessors in the tests go through it, so
    // Make has to come first.
    engine::services::AdNetworks* ads = nullptr;
    // Tests often compare the whole vector, so a missing, extra or misplaced answer fails them. It
    // is not cleared between the rounds of a loop; the test does that itself.
    std::vector<std::string> heard;

    // Every network's chances as given; the advert's timings short enough to step through.
    void Make(const engine::services::AdSettings& s = {}) {
        ads = &world.AddSystem<engine::services::AdNetworks>(world, s);
        ads->videoNet().AddListener(this);
    }

public:
    // Public and static, so that a free function without a fixture object can call it too.
    static engine::services::AdSettings Rates(double fill, double loadFailure = 0, double showFailure = 0,
                                              double skip = 0) {
        // Starts from the defaults, so fields not set below, such as seed and autoplayer, keep
        // their default values.
        engine::services::AdSettings s;
        // The same chances go to all three networks. Rates(1, 0, 1), for example, means that every
        // load fills and every show fails.
        for (auto* r : {&s.admob, &s.videoNet, &s.ironSource}) {
            r->fill = fill;
            r->loadFailure = loadFailure;
            r->showFailure = showFailure;
            r->skip = skip;
            // The tests' waits of 2 seconds and 121 frames are matched to this latency; changing
            // it means changing them.
            r->latency = 2;
            r->retrySeconds = 5;
        }
        // With these timings a rewarded video can be skipped from 2 seconds on but not closed
        // before 6.
        s.interstitialSeconds = 3;
        s.rewardedSeconds = 6;
        s.skipAfterSeconds = 2;
        return s;
    }

protected:
    engine::services::AdOverlay* Overlay() const { return ads->Showing(); }

    // Listens to every event of a network's object.
    void Listen(engine::services::AdMobInterstitial& ad) {
        ad.onAdLoaded.Subscribe([this] { heard.push_back("loaded"); });
        // The reason is part of the entry, so a test can tell "failed: no fill" from "failed:
        // network error".
        ad.onAdFailedToLoad.Subscribe([this](const std::string& m) { heard.push_back("failed: " + m); });
        ad.onAdOpening.Subscribe([this] { heard.push_back("opening"); });
        ad.onAdClosed.Subscribe([this] { heard.push_back("closed"); });
        ad.onAdLeavingApplication.Subscribe([this] { heard.push_back("leaving"); });
    }
    void Listen(engine::services::AdMobRewardedVideo& ad) {
        ad.onAdLoaded.Subscribe([this] { heard.push_back("loaded"); });
        ad.onAdFailedToLoad.Subscribe([this](const std::string& m) { heard.push_back("failed: " + m); });
        ad.onAdOpening.Subscribe([this] { heard.push_back("opening"); });
        ad.onAdStarted.Subscribe([this] { heard.push_back("started"); });
        ad.onAdRewarded.Subscribe([this](const engine::services::AdReward&) { heard.push_back("rewarded"); });
        ad.onAdClosed.Subscribe([this] { heard.push_back("closed"); });
    }
    void Listen(engine::services::IronSource& is) {
        // The prefixes i. and r. keep the interstitial and the rewarded video apart, since both
        // report closing, opening and show failures to the same journal.
        is.onInterstitialAdReady.Subscribe([this] { heard.push_back("i.ready"); });
        is.onInterstitialAdLoadFailed.Subscribe(
            [this](const engine::services::IronSourceError& e) { heard.push_back("i.loadFailed: " + e.description); });
        is.onInterstitialAdShowSucceeded.Subscribe([this] { heard.push_back("i.showSucceeded"); });
        is.onInterstitialAdShowFailed.Subscribe(
            [this](const engine::services::IronSourceError& e) { heard.push_back("i.showFailed: " + e.description); });
        is.onInterstitialAdOpened.Subscribe([this] { heard.push_back("i.opened"); });
        is.onInterstitialAdClosed.Subscribe([this] { heard.push_back("i.closed"); });
        is.onInterstitialAdClicked.Subscribe([this] { heard.push_back("i.clicked"); });
        is.onRewardedVideoAvailabilityChanged.Subscribe(
            [this](bool a) { heard.push_back(a ? "r.available" : "r.unavailable"); });
        is.onRewardedVideoAdOpened.Subscribe([this] { heard.push_back("r.opened"); });
        is.onRewardedVideoAdStarted.Subscribe([this] { heard.push_back("r.started"); });
        is.onRewardedVideoAdEnded.Subscribe([this] { heard.push_back("r.ended"); });
        is.onRewardedVideoAdRewarded.Subscribe(
            [this](const engine::services::IronSourcePlacement&) { heard.push_back("r.rewarded"); });
        is.onRewardedVideoAdClosed.Subscribe([this] { heard.push_back("r.closed"); });
        is.onRewardedVideoAdShowFailed.Subscribe(
            [this](const engine::services::IronSourceError& e) { heard.push_back("r.showFailed: " + e.description); });
    }

    void OnVideoNetReady(const std::string& p) override { heard.push_back("ready " + p); }
    void OnVideoNetDidError(const std::string& m) override { heard.push_back("error " + m); }
    void OnVideoNetDidStart(const std::string& p) override { heard.push_back("start " + p); }
    void OnVideoNetDidFinish(const std::string& p, engine::services::ShowResult r) override {
        heard.push_back("finish " + p + " " + engine::services::ShowResultName(r));
    }

    // Matches a whole entry, not a part of one, and ignores order and repeats. A failure must be
    // given with its full reason.
    bool Heard(const std::string& what) const {
        for (const auto& h : heard)
            if (h == what) return true;
        return false;
    }
};

}  // namespace ads_testing

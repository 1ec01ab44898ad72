// Loaded adverts go stale after an hour, as the networks' do: a stale one fails to show with the
// network's show-failure callback, and nothing covers the screen; one shown within the hour plays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AdNetworksFixture.h"

namespace {

using engine::services::AdNetworks;
using engine::services::AdRequest;

struct Case {
    const char* name;
    std::function<void(AdNetworks&, std::string& heard)> listen;  // writes the failure it hears
    std::function<void(AdNetworks&)> load, show;
};

const Case kCases[] = {
    {"AdMob rewarded",
     [](AdNetworks& n, std::string& heard) {
         n.admob().RewardedVideo().onAdFailedToShow.Subscribe([&heard](const std::string& why) { heard = why; });
     },
     [](AdNetworks& n) { n.admob().RewardedVideo().LoadAd(AdRequest{}, "unit"); },
     [](AdNetworks& n) { n.admob().RewardedVideo().Show(); }},
    {"VideoNet interstitial", nullptr, [](AdNetworks& n) { n.videoNet().Initialize("1234567", false); },
     [](AdNetworks& n) { n.videoNet().Show("video"); }},
    {"VideoNet rewarded", nullptr, [](AdNetworks& n) { n.videoNet().Initialize("1234567", false); },
     [](AdNetworks& n) { n.videoNet().Show("rewardedVideo"); }},
    {"ironSource interstitial",
     [](AdNetworks& n, std::string& heard) {
         n.ironSource().onInterstitialAdShowFailed.Subscribe(
             [&heard](const engine::services::IronSourceError& e) { heard = e.description; });
     },
     [](AdNetworks& n) {
         n.ironSource().Init("b3d92f1e", engine::services::IronSourceAdUnit::Interstitial);
         n.ironSource().LoadInterstitial();
     },
     [](AdNetworks& n) { n.ironSource().ShowInterstitial(); }},
    {"ironSource rewarded",
     [](AdNetworks& n, std::string& heard) {
         n.ironSource().onRewardedVideoAdShowFailed.Subscribe(
             [&heard](const engine::services::IronSourceError& e) { heard = e.description; });
     },
     [](AdNetworks& n) { n.ironSource().Init("b3d92f1e", engine::services::IronSourceAdUnit::RewardedVideo); },
     [](AdNetworks& n) { n.ironSource().ShowRewardedVideo(); }},
};

// VideoNet tells its listeners; the fixture's journal is one.
class AdExpiry : public ads_testing::AdNetworksFixture, public testing::WithParamInterface<Case> {};

TEST_P(AdExpiry, AStaleAdvertFailsToShowAndAFreshOnePlays) {
    const Case& c = GetParam();
    for (const double age : {AdNetworks::kExpirySeconds - 10, AdNetworks::kExpirySeconds + 10}) {
        const bool stale = age > AdNetworks::kExpirySeconds;
        SCOPED_TRACE(stale ? "stale" : "fresh");
        heard.clear();
        engine::World w;
        w.AddSystem<engine::ui::UiSystem>(w);
        auto& n = w.AddSystem<AdNetworks>(w, Rates(1));
        n.videoNet().AddListener(this);
        std::string failure;
        if (c.listen) c.listen(n, failure);
        c.load(n);
        for (int i = 0; i < 3; ++i) w.Step(1);  // loaded (2 s latency)
        const double end = w.time.UnscaledNow() + age;
        while (w.time.UnscaledNow() < end) w.Step(engine::Time::kMaxFrameTime);
        c.show(n);
        w.Step(1.0 / 60);
        w.Step(1.0 / 60);
        if (!stale) {
            EXPECT_NE(n.Showing(), nullptr) << "played within the hour";
            continue;
        }
        EXPECT_EQ(n.Showing(), nullptr);
        if (c.listen) EXPECT_NE(failure.find("expired"), std::string::npos) << "heard: " << failure;
        else {
            const std::string placement =
                std::string(c.name).find("rewarded") != std::string::npos ? "rewardedVideo" : "video";
            EXPECT_TRUE(Heard("error " + placement + ": the advert expired"));
            EXPECT_TRUE(Heard("finish " + placement + " failed"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, AdExpiry, testing::ValuesIn(kCases), [](const auto& paramInfo) {
    std::string name = paramInfo.param.name;
    std::erase(name, ' ');
    return name;
});

}  // namespace

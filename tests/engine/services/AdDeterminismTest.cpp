// A seed repeats a run: the same calls give the same answers, another seed other answers, and one
// network's traffic leaves another's luck alone.
#include <gtest/gtest.h>

#include "AdNetworksFixture.h"

using engine::services::AdRequest;

namespace {

// Fill and failure at one half; the outcomes of twenty AdMob loads and twenty ironSource
// interstitial loads, as a string of letters.
std::string Outcomes(uint32_t seed, bool ironSourceTraffic) {
    auto s = ads_testing::AdNetworksFixture::Rates(0.5, 0.3);
    s.seed = seed;
    engine::World w;
    auto& netw = w.AddSystem<engine::services::AdNetworks>(w, s);
    netw.ironSource().Init("1a2b3c4d", engine::services::IronSourceAdUnit::Interstitial);
    std::string out;
    for (int i = 0; i < 20; ++i) {
        auto ad = netw.admob().CreateInterstitial("unit");
        ad->onAdLoaded.Subscribe([&] { out += 'L'; });
        ad->onAdFailedToLoad.Subscribe([&](const std::string& m) { out += m == "no fill" ? 'n' : 'e'; });
        ad->LoadAd(AdRequest{});
        if (ironSourceTraffic) netw.ironSource().LoadInterstitial();
        for (int f = 0; f < 121; ++f) w.Step(1.0 / 60);
        ad->Destroy();
    }
    return out;
}

TEST(AdDeterminism, ASeedRepeatsTheOutcomes) {
    const std::string a = Outcomes(7, false);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_EQ(a, Outcomes(7, false));
    EXPECT_EQ(a, Outcomes(7, true)) << "ironSource's draws do not move AdMob's";
    EXPECT_NE(a, Outcomes(8, false));
    // With these chances all three outcomes show up in twenty loads.
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('n'), std::string::npos);
    EXPECT_NE(a.find('e'), std::string::npos);
}

}  // namespace

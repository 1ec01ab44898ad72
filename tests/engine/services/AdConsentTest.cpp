// Each simulated network serves non-personalised adverts until it is told the player agreed, as the
// networks' SDKs do, and says which kind it shows.
#include <gtest/gtest.h>

#include <functional>

#include "AdNetworksFixture.h"

namespace {

using engine::services::AdNetworks;
using engine::services::AdRequest;

TEST(AdConsent, AdvertsArePersonalisedOnlyOnceTheNetworkIsTold) {
    const struct {
        const char* network;
        std::function<void(AdNetworks&, bool)> tell;
        std::function<void(AdNetworks&)> load, show;
    } cases[] = {
        {"AdMob", [](AdNetworks& n, bool g) { n.admob().SetConsent(g); },
         [](AdNetworks& n) { n.admob().RewardedVideo().LoadAd(AdRequest{}, "unit"); },
         [](AdNetworks& n) { n.admob().RewardedVideo().Show(); }},
        {"VideoNet", [](AdNetworks& n, bool g) { n.videoNet().SetConsent(g); },
         [](AdNetworks& n) { n.videoNet().Initialize("1234567", false); },
         [](AdNetworks& n) { n.videoNet().Show("video"); }},
        {"ironSource", [](AdNetworks& n, bool g) { n.ironSource().SetConsent(g); },
         [](AdNetworks& n) {
             n.ironSource().Init("b3d92f1e", engine::services::IronSourceAdUnit::Interstitial);
             n.ironSource().LoadInterstitial();
         },
         [](AdNetworks& n) { n.ironSource().ShowInterstitial(); }},
    };
    for (const auto& c : cases)
        for (const int told : {-1, 0, 1}) {  // never told, told no, told yes
            SCOPED_TRACE(testing::Message() << c.network << " told " << told);
            testing_support::LogCapture log;
            engine::World w;
            w.AddSystem<engine::ui::UiSystem>(w);
            auto& networks = w.AddSystem<AdNetworks>(w, ads_testing::AdNetworksFixture::Rates(1));
            if (told >= 0) c.tell(networks, told == 1);
            c.load(networks);
            for (int i = 0; i < 130; ++i) w.Step(1.0 / 60);
            c.show(networks);
            ASSERT_NE(networks.Showing(), nullptr);
            EXPECT_EQ(networks.Showing()->Current().personalised, told == 1);
            EXPECT_TRUE(log.Contains(std::string(c.network) + (told == 1 ? ": personalised " : ": non-personalised ")));
        }
}

}  // namespace

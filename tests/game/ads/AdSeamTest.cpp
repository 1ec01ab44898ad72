// The ad controller's pieces reach the networks only through their interfaces: behind them here is
// not the simulation but a scripted set of networks that records the calls and answers when told, as
// a platform's adapter would. The mediation runs unchanged against it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PieceHolder.h"
#include "engine/core/World.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdSdks.h"
#include "engine/services/IronSource.h"
#include "engine/services/VideoNet.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/InterstitialMediation.h"
#include "game/ads/RewardedMediation.h"
#include "game/state/GameEnumsData.h"
#include "support/WorldFixture.h"

namespace {

using engine::services::AdRequest;
using game::GameEnumsData;

// Networks that do what a script says and write down every call.
struct ScriptedSdks : engine::services::AdSdks {
    std::vector<std::string> calls;

    struct Interstitial : engine::services::AdMobInterstitial {
        explicit Interstitial(ScriptedSdks& s) : sdks(s) {}
        const std::string& AdUnitId() const override { return unit; }
        void LoadAd(const AdRequest&) override { sdks.calls.push_back("AdMob LoadAd"); }
        bool IsLoaded() const override { return false; }
        void Show() override { sdks.calls.push_back("AdMob Show"); }
        void Destroy() override {}
        bool IsDestroyed() const override { return false; }
        ScriptedSdks& sdks;
        std::string unit = "unit";
    };
    struct Rewarded : engine::services::AdMobRewardedVideo {
        void LoadAd(const AdRequest&, const std::string&) override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
    };
    struct Mob : engine::services::AdMob {
        explicit Mob(ScriptedSdks& s) : sdks(s) {}
        void Initialize(std::function<void()>) override {}
        void SetConsent(bool) override {}
        std::shared_ptr<engine::services::AdMobInterstitial> CreateInterstitial(std::string) override {
            sdks.calls.push_back("AdMob CreateInterstitial");
            return std::make_shared<Interstitial>(sdks);
        }
        engine::services::AdMobRewardedVideo& RewardedVideo() override { return rewarded; }
        ScriptedSdks& sdks;
        Rewarded rewarded;
    };
    struct Video : engine::services::VideoNet {
        explicit Video(ScriptedSdks& s) : sdks(s) {}
        void AddListener(engine::services::VideoNetListener*) override {}
        void RemoveListener(engine::services::VideoNetListener*) override {}
        void Initialize(const std::string&, bool) override {}
        void SetConsent(bool) override {}
        bool IsReady(std::string_view placement) const override { return ready && placement == "rewardedVideo"; }
        void Show(std::string_view placement) override {
            sdks.calls.push_back("VideoNet Show " + std::string(placement));
        }
        ScriptedSdks& sdks;
        bool ready = false;
    };
    struct Iron : engine::services::IronSource {
        explicit Iron(ScriptedSdks& s) : sdks(s) {}
        void Init(const std::string&, engine::services::IronSourceAdUnit) override {}
        void SetClientSideCallbacks(bool) override {}
        void SetConsent(bool) override {}
        std::string AdvertiserId() const override { return "id"; }
        void ValidateIntegration() override {}
        void OnApplicationPause(bool) override {}
        bool IsInterstitialReady() const override { return interstitialReady; }
        void LoadInterstitial() override { sdks.calls.push_back("ironSource LoadInterstitial"); }
        void ShowInterstitial() override { sdks.calls.push_back("ironSource ShowInterstitial"); }
        bool IsRewardedVideoAvailable() const override { return false; }
        void ShowRewardedVideo() override { sdks.calls.push_back("ironSource ShowRewardedVideo"); }
        ScriptedSdks& sdks;
        bool interstitialReady = false;
    };

    Mob mob{*this};
    Video video{*this};
    Iron iron{*this};
    engine::services::AdMob& admob() override { return mob; }
    engine::services::VideoNet& videoNet() override { return video; }
    engine::services::IronSource& ironSource() override { return iron; }
};

class AdSeam : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        GameEnumsData::adsOrder = 0;
        GameEnumsData::rewardedAdsOrder = 0;
        GameEnumsData::showAdFromIndex = 1;
        game::InterstitialMediation::ResetRun();
        holder = world.CreateObject("Holder")->AddComponent<ads_testing::PieceHolder>();
        holder->sdks = &sdks;
    }
    void TearDown() override {
        worldOwner.reset();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    ScriptedSdks sdks;
    ads_testing::PieceHolder* holder = nullptr;
};

TEST_F(AdSeam, TheRewardedChainShowsThroughTheInterfaceAndPaysOnTheFinish) {
    std::string placement = "rewardedVideo", admobUnit = "rewarded-unit";
    game::RewardedMediation rewarded(*holder, {admobUnit, placement});
    holder->Hold(rewarded);
    holder->config->rewardedAdsOrderData = {1, 1};  // VideoNet first, twice
    rewarded.ShowRewardedVideo();
    EXPECT_EQ(holder->toasts, std::vector<std::string>{game::RewardedMediation::kOthersNothingReady})
        << "nothing ready: the player hears so";
    sdks.video.ready = true;
    rewarded.ShowRewardedVideo();
    ASSERT_FALSE(sdks.calls.empty());
    EXPECT_EQ(sdks.calls.back(), "VideoNet Show rewardedVideo");
    rewarded.OnVideoNetDidFinish("rewardedVideo", engine::services::ShowResult::Finished);  // the adapter's answer
    EXPECT_EQ(holder->videosWatched, 1);
}

TEST_F(AdSeam, TheInterstitialChainAsksAndShowsThroughTheInterface) {
    int delay = 30, threshold = 0;
    std::string unit = "unit", placement = "video";
    engine::Ref<engine::GameObject> noHouseAdvert;
    game::InterstitialMediation interstitials(*holder, {delay, unit, placement, threshold, noHouseAdvert});
    holder->Hold(interstitials);
    holder->config->adsOrderData = {0, 2};
    interstitials.PrepareNextNetwork();  // a game starts: AdMob is due
    EXPECT_EQ(sdks.calls, (std::vector<std::string>{"AdMob CreateInterstitial", "AdMob LoadAd"}));
    GameEnumsData::adsOrder = 1;  // ironSource's turn
    sdks.iron.interstitialReady = true;
    interstitials.ShowAd();
    ASSERT_FALSE(sdks.calls.empty());
    EXPECT_EQ(sdks.calls.back(), "ironSource ShowInterstitial");
}

}  // namespace

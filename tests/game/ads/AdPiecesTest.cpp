// Each piece of the ad controller on its own, held by a test component in place of the controller:
// the menu hand-over, the promotion popups, interstitial and rewarded mediation.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PieceHolder.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/render/Texture.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/VideoNet.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ads/InterstitialMediation.h"
#include "game/ads/LoadBackoff.h"
#include "game/ads/MenuHandOver.h"
#include "game/ads/PromotionPopups.h"
#include "game/ads/RewardedMediation.h"
#include "game/state/GameEnumsData.h"
#include "support/WorldFixture.h"

namespace {

using ads_testing::PieceHolder;
using engine::GameObject;
using engine::Ref;
using engine::services::ShowResult;
using game::GameEnumsData;

engine::ui::SpritePtr Picture() {
    return engine::ui::Sprite::FromTexture(std::make_shared<engine::render::Texture>(4, 4));
}

GameObject* Hidden(engine::World& world, const char* name) {
    GameObject* o = world.CreateObject(name);
    o->SetActive(false);
    return o;
}

class PieceFixture : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        engine::platform::Links::ClearOpened();
        GameEnumsData::adsOrder = 0;
        GameEnumsData::rewardedAdsOrder = 0;
        GameEnumsData::showAdFromIndex = 1;
        game::InterstitialMediation::ResetRun();
        holder = world.CreateObject("Holder")->AddComponent<PieceHolder>();
    }
    void TearDown() override {
        worldOwner.reset();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    // The simulated networks, each filling every load or none, answering in half a second.
    engine::services::AdNetworks& Networks(bool admob, bool videoNet, bool ironSource) {
        engine::services::AdSettings s;
        const auto rates = [](bool fills) {
            engine::services::AdNetworkRates r;
            r.latency = 0.5;
            r.fill = fills ? 1 : 0;
            r.retrySeconds = 2;
            return r;
        };
        s.admob = rates(admob);
        s.videoNet = rates(videoNet);
        s.ironSource = rates(ironSource);
        s.interstitialSeconds = 1;
        s.rewardedSeconds = 2;
        s.skipAfterSeconds = 1;
        return world.AddSystem<engine::services::AdNetworks>(world, s);
    }
    std::string OnScreen(const engine::services::AdNetworks& networks) const {
        const auto* overlay = networks.Showing();
        return overlay ? overlay->Current().network : "";
    }

    PieceHolder* holder = nullptr;
};

// --- the start scene's hand-over ----------------------------------------------------------------

struct HandOverCase {
    const char* name;
    bool pictureBeforeCheck;
    double menuLoadsAfter;  // seconds after CheckMenuAd
    bool ownPictureShown;   // else the fallback
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class HandOver : public PieceFixture, public testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, MenuLoadsWhenThePictureAllowsAndTheAdvertFollowsWithTheRightPicture) {
    const HandOverCase c = GetParam();
    Ref<GameObject> loadingPage = world.CreateObject("Loading");
    Ref<GameObject> menuAd = Hidden(world, "Menu Ad");
    Ref<engine::ui::Image> image = world.CreateObject("Menu Ad Picture")->AddComponent<engine::ui::Image>();
    const engine::ui::SpritePtr own = Picture(), fallback = Picture();
    const float delay = 1.2f;
    game::MenuHandOver handOver{*holder, {loadingPage, menuAd, image, fallback, delay}};
    holder->Hold(handOver);
    if (c.pictureBeforeCheck) image->SetSprite(own);

    holder->CallMethod("CheckMenuAd");
    if (c.menuLoadsAfter > 0) {
        StepSeconds(c.menuLoadsAfter - 0.1);
        EXPECT_EQ(holder->menuLoads, 0) << "not before " << c.menuLoadsAfter << " s";
        EXPECT_TRUE(loadingPage->ActiveSelf());
        StepSeconds(0.2);
    }
    EXPECT_EQ(holder->menuLoads, 1);
    EXPECT_FALSE(loadingPage->ActiveSelf());
    EXPECT_FALSE(menuAd->ActiveSelf()) << "the advert waits menuAdDelay";
    StepSeconds(delay);
    EXPECT_TRUE(menuAd->ActiveSelf());
    EXPECT_EQ(image->GetSprite(), c.ownPictureShown ? own : fallback);
    EXPECT_EQ(holder->menuLoads, 1) << "once a run";
}

INSTANTIATE_TEST_SUITE_P(Pieces, HandOver,
                         testing::Values(HandOverCase{"PictureHere", true, 0, true},
                                         HandOverCase{"PictureNeverArrives", false, 8, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// --- the promotion popups -------------------------------------------------------------------------

class Popups : public PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        for (auto* popup : {&exitPopUp, &ratePopup, &sharePopup, &moreGamesPopup, &freeGiftPopUp})
            *popup = Hidden(world, "Popup");
        exitAdImage = world.CreateObject("Exit Ad Picture")->AddComponent<engine::ui::Image>();
    }
    game::PromotionPopups Make() {
        return game::PromotionPopups{
            *holder,
            {exitPopUp, ratePopup, sharePopup, moreGamesPopup, freeGiftPopUp, exitAdImage, dummyExitAd, gameLink}};
    }

    Ref<GameObject> exitPopUp, ratePopup, sharePopup, moreGamesPopup, freeGiftPopUp;
    Ref<engine::ui::Image> exitAdImage;
    engine::ui::SpritePtr dummyExitAd = Picture();
    std::string gameLink = "https://store.test/details?id=this.game";
};

TEST_F(Popups, EachPopupShowsOnlyUnderItsConditions) {
    const struct {
        const char* name;
        bool online;
        bool done;     // rated, or shared, before
        int configOn;  // moreGamesIconsActive / MenuAdActive
        bool rate, share, moreGames, exit;
    } cases[] = {
        {"online, nothing done", true, false, 1, true, true, true, true},
        {"offline", false, false, 1, false, false, false, false},
        {"rated and shared before", true, true, 1, false, false, true, true},
        {"configuration off", true, false, 0, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* popup : {&exitPopUp, &ratePopup, &sharePopup, &moreGamesPopup}) (*popup)->SetActive(false);
        exitAdImage->SetSprite(nullptr);
        GameEnumsData::isRadeDone(c.done ? 1 : 0);
        GameEnumsData::isShareDone(c.done ? 1 : 0);
        holder->online = c.online;
        holder->config = game::AdConfig{.MenuAdActive = c.configOn, .moreGamesIconsActive = c.configOn};
        game::PromotionPopups popups = Make();
        popups.ShowRatePopup();
        popups.ShowSharePopup();
        popups.ShowMoreGames();
        popups.OnBackKey();
        EXPECT_EQ(ratePopup->ActiveSelf(), c.rate);
        EXPECT_EQ(sharePopup->ActiveSelf(), c.share);
        EXPECT_EQ(moreGamesPopup->ActiveSelf(), c.moreGames);
        EXPECT_EQ(exitPopUp->ActiveSelf(), c.exit);
        EXPECT_EQ(exitAdImage->GetSprite(), c.exit ? dummyExitAd : nullptr) << "the fallback exit picture";
    }
}

TEST_F(Popups, RatingOpensTheStorePageAndSharingCountsOnlyWhenTheSheetOpened) {
    game::PromotionPopups popups = Make();
    holder->shareOpens = false;
    popups.Share();
    EXPECT_EQ(holder->shareSheets, 1);
    EXPECT_NE(GameEnumsData::isShareDone(), 1) << "no sheet, not shared";
    holder->shareOpens = true;
    popups.Share();
    EXPECT_EQ(GameEnumsData::isShareDone(), 1);

    popups.RateApp();
    EXPECT_EQ(GameEnumsData::isRadeDone(), 1);
    ASSERT_FALSE(engine::platform::Links::Opened().empty());
    EXPECT_EQ(engine::platform::Links::Opened().back(), gameLink);
}

// --- interstitial mediation -----------------------------------------------------------------------

class InterstitialPiece : public PieceFixture {
protected:
    game::InterstitialMediation Make() {
        return game::InterstitialMediation{*holder, {adDelay, admobID, placement, threshold, housePopup}};
    }
    int adDelay = 3;
    std::string admobID = "test-unit";
    std::string placement = engine::services::VideoNet::kInterstitialPlacement;
    int threshold = 1;
    Ref<GameObject> housePopup = Hidden(world, "House Ad");
};

TEST_F(InterstitialPiece, AGameStartAsksAdmobAndTheAttemptShowsItThenSpacesTheNext) {
    auto& networks = Networks(true, false, false);
    holder->config = game::AdConfig{.adsOrderData = {0, 0, 0, 0}, .internalAdsActive = 1};
    game::InterstitialMediation ads = Make();
    holder->Hold(ads);
    ads.ArmTimer();

    ads.PrepareNextNetwork();
    ASSERT_NE(ads.Interstitial(), nullptr) << "AdMob is due next: asked for at the game's start";
    StepSeconds(1);
    holder->Defer("ShowAd", 0.5f);  // as the result pages call it
    StepSeconds(0.6);
    EXPECT_EQ(OnScreen(networks), "AdMob");
    EXPECT_FALSE(ads.GateOpen());
    EXPECT_EQ(GameEnumsData::adsOrder, 1);
    ads.ShowAd();
    EXPECT_EQ(GameEnumsData::adsOrder, 1) << "within the spacing nothing moves";
    StepSeconds(adDelay + 0.1);
    EXPECT_TRUE(ads.GateOpen()) << "AdtoAdDelay seconds after the attempt";
}

TEST_F(InterstitialPiece, WithNoNetworkFilledTheHouseAdvertFollowsASecondLaterOnlyWhenEnabled) {
    Networks(false, false, false);
    for (const int internalAds : {1, 0}) {
        SCOPED_TRACE(internalAds);
        housePopup->SetActive(false);
        holder->config = game::AdConfig{.adsOrderData = {3, 3, 3, 3}, .internalAdsActive = internalAds};
        game::InterstitialMediation ads = Make();
        holder->Hold(ads);
        ads.ArmTimer();
        ads.ShowAd();
        StepSeconds(0.9);
        EXPECT_FALSE(housePopup->ActiveSelf());
        StepSeconds(0.2);
        EXPECT_EQ(housePopup->ActiveSelf(), internalAds == 1);
        StepSeconds(adDelay);
    }
}

TEST_F(InterstitialPiece, OfflineAttemptsOnlyCount) {
    Networks(true, true, true);
    holder->config = game::AdConfig{.adsOrderData = {0, 1, 2, 3}, .internalAdsActive = 1};
    holder->online = false;
    game::InterstitialMediation ads = Make();
    holder->Hold(ads);
    ads.ArmTimer();
    ads.ShowAd();
    ads.ShowAd();
    EXPECT_EQ(GameEnumsData::showAdFromIndex, 3);
    EXPECT_EQ(GameEnumsData::adsOrder, 0);
    EXPECT_TRUE(ads.GateOpen());
}

TEST_F(InterstitialPiece, AFailedAdmobLoadBlocksAdmobOnlyUntilItsBackoffEnds) {
    auto& networks = Networks(false, false, false);
    holder->config = game::AdConfig{.adsOrderData = {0, 0, 0, 0}, .internalAdsActive = 0};
    adDelay = 1;
    game::InterstitialMediation ads = Make();
    holder->Hold(ads);
    ads.ArmTimer();
    ads.PrepareNextNetwork();
    const auto* failed = ads.Interstitial();
    ASSERT_NE(failed, nullptr);
    StepSeconds(1);  // the load fails
    ads.PrepareNextNetwork();
    EXPECT_EQ(ads.Interstitial(), failed) << "blocked while the backoff runs";

    auto fills = networks.Rates(engine::services::AdNetworkId::AdMob);
    fills.fill = 1;
    networks.SetRates(engine::services::AdNetworkId::AdMob, fills);
    StepSeconds(game::LoadBackoff::kFirstSeconds / 2 - 2);
    ads.PrepareNextNetwork();
    EXPECT_EQ(ads.Interstitial(), failed) << "not before half the first wait";
    StepSeconds(game::LoadBackoff::kFirstSeconds / 2 + 2);
    ads.PrepareNextNetwork();
    ASSERT_NE(ads.Interstitial(), failed) << "asked for again once the backoff ended";
    StepSeconds(1);
    ads.ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(networks), "AdMob") << "the network recovered";
}

TEST_F(InterstitialPiece, AnInterstitialLoadedAnHourAgoFailsToShowAndAFreshOneIsAskedFor) {
    auto& networks = Networks(true, false, false);
    holder->config = game::AdConfig{.adsOrderData = {0, 0, 0, 0}, .internalAdsActive = 0};
    game::InterstitialMediation ads = Make();
    holder->Hold(ads);
    ads.ArmTimer();
    ads.PrepareNextNetwork();
    const auto* stale = ads.Interstitial();
    StepSeconds(1);
    ASSERT_TRUE(stale->IsLoaded());
    StepSeconds(engine::services::AdMobInterstitial::kExpirySeconds, 1.0);
    testing_support::LogCapture log;
    ads.ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(networks), "") << "stale";
    EXPECT_TRUE(log.Contains("HandleOnAdFailedToShow: the advert expired"));
    ads.PrepareNextNetwork();
    EXPECT_NE(ads.Interstitial(), stale) << "a fresh one asked for";
    StepSeconds(adDelay + 1);
    ads.ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(networks), "AdMob");
}

TEST(LoadBackoff, DoublesToItsCapWithJitterInTheUpperHalfAndStartsAgainAfterAFill) {
    game::LoadBackoff backoff(7, 10, 100);
    const float ceilings[] = {10, 20, 40, 80, 100, 100};
    for (const float ceiling : ceilings) {
        const float wait = backoff.Failed();
        EXPECT_GE(wait, ceiling / 2);
        EXPECT_LE(wait, ceiling);
    }
    EXPECT_EQ(backoff.Ceiling(1000), 100) << "capped, however many failures";
    backoff.Filled();
    EXPECT_LE(backoff.Failed(), 10) << "a fill starts the count afresh";
    // Two devices failing together do not wait the same time.
    game::LoadBackoff a(1), b(2);
    EXPECT_NE(a.Failed(), b.Failed());
}

// --- rewarded mediation ---------------------------------------------------------------------------

class RewardedPiece : public PieceFixture {
protected:
    game::RewardedMediation Make() { return game::RewardedMediation{*holder, {rewardedID, placement}}; }
    std::string rewardedID = "test-rewarded-unit";
    std::string placement = engine::services::VideoNet::kRewardedPlacement;
};

TEST_F(RewardedPiece, NothingReadyTellsThePlayerInTheChainsOwnWordsAndAsksAdmob) {
    Networks(false, false, false);
    holder->config = game::AdConfig{.rewardedAdsOrderData = {0, 1, 2}};
    game::RewardedMediation rewarded = Make();
    holder->Hold(rewarded);
    rewarded.InitializeRewardedAdEvents();
    for (int i = 0; i < 3; ++i) holder->CallMethod("ShowRewardedVideo");
    EXPECT_EQ(holder->toasts, (std::vector<std::string>{game::RewardedMediation::kAdmobNothingReady,
                                                        game::RewardedMediation::kOthersNothingReady,
                                                        game::RewardedMediation::kOthersNothingReady}));
    EXPECT_TRUE(rewarded.RewardedRequested());
    EXPECT_EQ(GameEnumsData::rewardedAdsOrder, 0) << "wrapped after three";
}

TEST_F(RewardedPiece, OnlyAFinishedRewardedPlacementReachesTheSuccessPoint) {
    Networks(false, false, false);
    game::RewardedMediation rewarded = Make();
    rewarded.OnVideoNetDidFinish(placement, ShowResult::Skipped);
    rewarded.OnVideoNetDidFinish(placement, ShowResult::Failed);
    rewarded.OnVideoNetDidFinish(engine::services::VideoNet::kInterstitialPlacement, ShowResult::Finished);
    EXPECT_EQ(holder->videosWatched, 0);
    rewarded.OnVideoNetDidFinish(placement, ShowResult::Finished);
    EXPECT_EQ(holder->videosWatched, 1);
}

TEST_F(RewardedPiece, AWatchedAdmobVideoPaysOnce) {
    auto& networks = Networks(true, false, false);
    holder->config = game::AdConfig{.rewardedAdsOrderData = {0, 0, 0}};
    game::RewardedMediation rewarded = Make();
    holder->Hold(rewarded);
    rewarded.InitializeRewardedAdEvents();
    rewarded.RequestRewardBasedVideo();
    StepSeconds(1);
    rewarded.ShowRewardedVideo();
    StepFrames(2);
    ASSERT_EQ(OnScreen(networks), "AdMob");
    auto* overlay = networks.Showing();
    while (!overlay->Watched()) world.Step(testing_support::kFrame);
    overlay->Close();
    StepFrames(2);
    EXPECT_EQ(holder->videosWatched, 1);
    EXPECT_TRUE(rewarded.RewardedRequested()) << "the next one asked for when it closed";
}

TEST_F(RewardedPiece, AnAdmobVideoThatFailsToShowIsAskedForAgain) {
    auto& networks = Networks(true, false, false);
    auto rates = networks.Rates(engine::services::AdNetworkId::AdMob);
    rates.showFailure = 1;
    networks.SetRates(engine::services::AdNetworkId::AdMob, rates);
    holder->config = game::AdConfig{.rewardedAdsOrderData = {0, 0, 0}};
    game::RewardedMediation rewarded = Make();
    holder->Hold(rewarded);
    rewarded.InitializeRewardedAdEvents();
    rewarded.RequestRewardBasedVideo();
    StepSeconds(1);
    int failures = 0;
    networks.admob().RewardedVideo().onAdFailedToShow.Subscribe([&](const std::string&) { ++failures; });
    rewarded.ShowRewardedVideo();
    StepFrames(2);
    EXPECT_EQ(failures, 1) << "the failure is raised";
    EXPECT_EQ(OnScreen(networks), "");

    rates.showFailure = 0;
    networks.SetRates(engine::services::AdNetworkId::AdMob, rates);
    StepSeconds(1);  // the new video loads
    rewarded.ShowRewardedVideo();
    StepFrames(2);
    EXPECT_EQ(OnScreen(networks), "AdMob") << "a new video was asked for after the failure";
}

class GiftVideo : public RewardedPiece, public testing::WithParamInterface<bool> {};

TEST_P(GiftVideo, AnswersWithVideoNetsToastOnlyWhenNothingIsReady) {
    const bool fills = GetParam();
    auto& networks = Networks(false, fills, false);
    networks.videoNet().Initialize("1234567", true);
    StepSeconds(1);
    game::RewardedMediation rewarded = Make();
    rewarded.ShowVideoNetRewardedAd();
    StepFrames(2);
    EXPECT_EQ(holder->toasts, fills ? std::vector<std::string>{}
                                    : std::vector<std::string>{game::RewardedMediation::kOthersNothingReady});
    EXPECT_EQ(OnScreen(networks), fills ? "VideoNet" : "");
}

INSTANTIATE_TEST_SUITE_P(Pieces, GiftVideo, testing::Bool(),
                         [](const auto& caseInfo) { return caseInfo.param ? "VideoNetReady" : "VideoNetEmpty"; });

}  // namespace

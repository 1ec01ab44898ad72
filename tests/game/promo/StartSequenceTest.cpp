#include "PromoFixture.h"

#include "engine/ui/Button.h"
#include "game/promo/MoreGamesIcon.h"
#include "game/scenes/MenuPromotion.h"
#include "game/scenes/Scenes.h"

namespace {

// The game's own scenes, started as the program starts them, with the promotion on.
class StartSequenceTest : public promo_test::PromoFixture {
protected:
    void RegisterScenes() override {}
    void Start(const std::string& configUrl) {
        game::GameSetup setup;
        setup.promotion = true;
        setup.configUrl = configUrl;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
    }
};

TEST_F(StartSequenceTest, OfflineLaunchReachesTheMenuAfterFiveSeconds) {
    Start(UnusedAddress());
    ASSERT_TRUE(game::AdScript::_instance);
    ASSERT_TRUE(game::QuillonXMLReader::mee);
    const double t = AwaitDocument();
    EXPECT_TRUE(ads().loadingPage->ActiveInHierarchy()) << "the loading page shows until the hand-over";
    // Brackets the hand-over: still the start scene at t + 4.9, the menu by t + 5.1.
    StepTo(t + 4.9);
    EXPECT_EQ(world.ActiveSceneName(), game::kStartScene);
    StepTo(t + 5.1);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_FALSE(ads().loadingPage->ActiveSelf());
    // The controller, the reader and the popups came along.
    StepFrames(2);
    ASSERT_TRUE(game::AdScript::_instance);
    ASSERT_TRUE(ads().ratePopup);
    ads().ShowFreeGiftPopUp();
    EXPECT_TRUE(ads().freeGiftPopUp->ActiveInHierarchy());
}

TEST_F(StartSequenceTest, ServedLaunchShowsTheMenuAdvertOverTheMenu) {
    if (!ServerUp()) GTEST_SKIP() << "python3 cannot run the promotion server here";
    Start(server->Url("/AdsetupXML.xml"));
    const double t = AwaitDocument();
    AwaitPictures();
    StepTo(t + 6.1);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    StepTo(t + 7.3);
    EXPECT_TRUE(ads().MenuAd->ActiveInHierarchy());
    // A sprite other than the placeholder shows that the downloaded picture reached the advert.
    EXPECT_NE(ads().MenuAdImage->GetSprite(), ads().dummyMenuAd);
}

TEST_F(StartSequenceTest, MainMenuControlsReachThePromotion) {
    if (!ServerUp()) GTEST_SKIP() << "python3 cannot run the promotion server here";
    Start(server->Url("/AdsetupXML.xml"));
    AwaitDocument();
    AwaitPictures();
    // A main menu page of its own, filled as the menu fills its slots.
    engine::GameObject* page = world.CreateObject("Main Menu Page");
    // Filled while inactive, so the slots' components are in place when the page is shown and the
    // tiles take their pictures.
    page->SetActive(false);
    world.Build([&] { game::MenuPromotion::FillMainMenu(page); });
    page->SetActive(true);
    StepFrames(1);
    auto* tiles = game::MoreGamesIcon::instance.Get();
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->gameObject().ActiveInHierarchy());
    EXPECT_EQ(tiles->mgIconImg_1->GetSprite(), reader().moreGamesIcon1Sprite);
    EXPECT_NE(reader().moreGamesIcon1Sprite, nullptr);
    // The slots are found by object name, so renaming one in the menu breaks this test. The popups
    // are opened in turn without closing the one before.
    world.FindIncludingInactive("Free Gift Slot Button")->GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(ads().freeGiftPopUp->ActiveSelf());
    world.FindIncludingInactive("More Games Slot Button")->GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(ads().moreGamesPopup->ActiveSelf());
    world.FindIncludingInactive("Rate Slot Button")->GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(ads().ratePopup->ActiveSelf());
    world.FindIncludingInactive("MoreGamesIcon2")->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(engine::platform::Links::Opened().back(), reader().moreGamesIconLink_2);
}

}  // namespace

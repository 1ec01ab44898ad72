#include "PromoFixture.h"

#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/promo/CheckRateButton.h"
#include "game/promo/GiftHandler.h"
#include "game/promo/MoreGamesIcon.h"
#include "game/promo/RatePopUp.h"
#include "game/ads/ShareApp.h"
#include "game/promo/SharePopUp.h"
#include "support/Consent.h"

namespace {

using engine::platform::Links;
using engine::platform::NetworkReachability;
using engine::platform::Reachability;
using engine::store::Prefs;
using game::GameEnumsData;

// The start scene with the served document read (rate levels 3, 6, 9; share levels 2, 6, 10).
class PromptsTest : public promo_test::PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        if (!ServerUp()) GTEST_SKIP() << "python3 cannot run the promotion server here";
        Launch("/AdsetupXML.xml");
        AwaitDocument();
        StepFrames(1);
        testing_support::AcceptConsent();
    }
    game::RatePopUp& Rate() { return *objects.ratePopup->GetComponent<game::RatePopUp>(); }
    game::SharePopUp& Share() { return *objects.sharePopup->GetComponent<game::SharePopUp>(); }
    game::GiftHandler& Gifts() { return *objects.freeGiftPopUp->GetComponent<game::GiftHandler>(); }
};

// The cases take a level in the rate list alone (3), in neither list (4), in both (6) and in the
// share list alone (10), then level 6 offline and level 9 with the rating already done.
TEST_F(PromptsTest, PromptsOpenOneSecondAfterTheirLevels) {
    struct Case {
        int level;
        bool online;
        int rateDone;
        bool rate, share;
    };
    for (const Case& c :
         {Case{3, true, 0, true, false}, Case{4, true, 0, false, false}, Case{6, true, 0, true, true},
          Case{10, true, 0, false, true}, Case{6, false, 0, false, false}, Case{9, true, 1, false, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Reachability::Force(c.online ? NetworkReachability::ReachableViaCarrierDataNetwork
                                     : NetworkReachability::NotReachable);
        GameEnumsData::isRadeDone(c.rateDone);
        ads().RunActions(game::AdScript::myPage::levelComplete, c.level);
        // The rating already done does not stop the call from being scheduled; it is the popup
        // that then declines to open. At level 9 with rateDone 1, c.rate is false, yet the call is
        // expected to be pending.
        EXPECT_EQ(ads().IsInvoking("ShowRatePopup"), c.online && (c.rate || c.rateDone == 1));
        // The two steps bracket the one-second delay: nothing is open at about 0.95 s, and the
        // expected prompts are open by about 1.05 s.
        StepSeconds(0.95);
        EXPECT_FALSE(objects.ratePopup->ActiveSelf());
        EXPECT_FALSE(objects.sharePopup->ActiveSelf());
        StepSeconds(0.1);
        EXPECT_EQ(objects.ratePopup->ActiveSelf(), c.rate);
        EXPECT_EQ(objects.sharePopup->ActiveSelf(), c.share);
        // The cases share one scene, so a popup left open would fail the next case's check that
        // nothing shows before the second is up.
        objects.ratePopup->SetActive(false);
        objects.sharePopup->SetActive(false);
        StepFrames(1);
    }
}

// Five stars bring up the rate button and two the continue button, never both at once. The second
// click lowers the count from 5 to 2, which shows that stars are also switched off again.
TEST_F(PromptsTest, StarsChooseTheButton) {
    ads().ShowRatePopup();
    StepFrames(2);
    EXPECT_EQ(Rate().rateDescription->GetText(), reader().RateDescriptionText + " ");
    EXPECT_FALSE(Rate().rateBtn->ActiveSelf());
    EXPECT_FALSE(Rate().tapToContinueBtn->ActiveSelf());
    const auto shownStars = [&] {
        int n = 0;
        for (const auto& s : Rate().stars) n += s->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shownStars(), 0);
    Rate().StarClicked(5);
    EXPECT_EQ(shownStars(), 5);
    EXPECT_TRUE(Rate().rateBtn->ActiveSelf());
    EXPECT_FALSE(Rate().tapToContinueBtn->ActiveSelf());
    Rate().StarClicked(2);
    EXPECT_EQ(shownStars(), 2);
    // The list counts from zero: after a click on 2, stars[1] is the last one lit and stars[2] the
    // first one dark.
    EXPECT_TRUE(Rate().stars[1]->ActiveSelf());
    EXPECT_FALSE(Rate().stars[2]->ActiveSelf());
    EXPECT_FALSE(Rate().rateBtn->ActiveSelf());
    EXPECT_TRUE(Rate().tapToContinueBtn->ActiveSelf());
}

// A player taps the stars and the button they bring, at their places on the screen: the stars must
// take the pointer, and the rate flow must reach the store.
TEST_F(PromptsTest, StarsTakeATapAndTheRateFlowFinishes) {
    ads().privacyPopup->GetComponent<game::PrivacyPolicy>()->CloseMe();  // accepted long before level 3
    ads().ShowRatePopup();
    StepSeconds(1.2);  // the entrance is over
    const auto tap = [&](engine::GameObject& o) {
        const auto& r = o.GetComponent<engine::ui::RectTransform>()->WindowRect();
        const engine::Vec2 at(r.x + r.width / 2, r.y + r.height / 2);
        world.input.QueuePointerMove(at);
        world.input.QueuePointerButton(true);
        StepFrames(1);
        world.input.QueuePointerMove(at);
        world.input.QueuePointerButton(false);
        StepFrames(1);
    };
    const auto shownStars = [&] {
        int n = 0;
        for (const auto& s : Rate().stars) n += s->ActiveSelf();
        return n;
    };
    for (int star : {2, 4}) {
        SCOPED_TRACE("star " + std::to_string(star));
        tap(Rate().stars[size_t(star - 1)]->transform.Parent()->gameObject());
        EXPECT_EQ(shownStars(), star);
        EXPECT_EQ(Rate().rateBtn->ActiveSelf(), star >= 4);
    }
    tap(*Rate().rateBtn);
    ASSERT_EQ(Links::Opened().size(), 1u);
    EXPECT_EQ(GameEnumsData::isRadeDone(), 1);
    StepSeconds(0.4);
    EXPECT_FALSE(objects.ratePopup->ActiveSelf());
}

TEST_F(PromptsTest, RatingOpensTheStoreAndClosesAfterAShrink) {
    ads().ShowRatePopup();
    StepSeconds(1.2);  // the entrance is over
    Rate().StarClicked(5);
    Rate().rateBtn->GetComponent<engine::ui::Button>()->Press();
    ASSERT_EQ(Links::Opened().size(), 1u);
    EXPECT_EQ(Links::Opened()[0], "https://play.google.com/store/apps/details?id=rid.idarozaridov.skywaystunts");
    EXPECT_EQ(ads().gameLink, Links::Opened()[0]);
    EXPECT_EQ(GameEnumsData::isRadeDone(), 1);
    // The popup shrinks before it closes. At 0.25 s its scale is already 0 but the object is still
    // active; 0.1 s later it is inactive and the scale is back at 1, without which the next
    // opening would start from an invisible panel.
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(Rate().popup->transform.LocalScale().x, 0);
    EXPECT_TRUE(objects.ratePopup->ActiveSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(objects.ratePopup->ActiveSelf());
    EXPECT_FLOAT_EQ(Rate().popup->transform.LocalScale().x, 1) << "ready for the next entrance";
    // Rated: the prompt no longer opens, and a menu rate button hides itself when shown.
    ads().ShowRatePopup();
    EXPECT_FALSE(objects.ratePopup->ActiveSelf());
    engine::GameObject* rateButton = world.CreateObject("Rate Button");
    // Kept inactive while the component is added, so that the later SetActive(true) is the moment
    // of being shown, when the button checks the rating.
    rateButton->SetActive(false);
    rateButton->AddComponent<game::CheckRateButton>();
    rateButton->SetActive(true);
    EXPECT_FALSE(rateButton->ActiveSelf());
}

// Unlike the rate popup, this one closes within the call: no frame is stepped between ShareYes and
// the check.
TEST_F(PromptsTest, SharingSendsTheTextAndClosesAtOnce) {
    ads().ShowSharePopup();
    StepFrames(2);
    EXPECT_EQ(Share().shareDescription->GetText(), reader().ShareDescriptionText + " ");
    Share().ShareYes();
    const auto& sent = engine::platform::Share::SentTexts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].subject, ads().gameLink);
    EXPECT_EQ(sent[0].text,
              "Skyway Stunts  -PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK : " + ads().gameLink);
    EXPECT_EQ(GameEnumsData::isShareDone(), 1);
    EXPECT_FALSE(objects.sharePopup->ActiveSelf());
    ads().ShowSharePopup();
    EXPECT_FALSE(objects.sharePopup->ActiveSelf()) << "shared: not offered again";
}

TEST_F(PromptsTest, ShareWithoutTheSenderRecordsNothing) {
    objects.ads->gameObject().GetComponent<game::ShareApp>()->SetEnabled(false);
    // With the component gone from the controller's object, the controller finds no sender. It has
    // to log that and leave the done flag at 0, or the prompt would count as answered though no
    // text went out.
    world.DestroyImmediate(objects.ads->gameObject().GetComponent<game::ShareApp>());
    testing_support::LogCapture log;
    ads().Share();
    EXPECT_TRUE(engine::platform::Share::SentTexts().empty());
    EXPECT_EQ(GameEnumsData::isShareDone(), 0);
    EXPECT_TRUE(log.Contains("nothing shared"));
}

TEST_F(PromptsTest, MenuAdvertTapOpensItsLinkAndCloses) {
    ads().ShowMenuAd();
    ASSERT_TRUE(objects.menuAd->ActiveSelf());
    ads().MenuAdImage->gameObject().GetComponent<engine::ui::Button>()->Press();
    ASSERT_EQ(Links::Opened().size(), 1u);
    EXPECT_EQ(Links::Opened()[0], reader().MenuAdImageLink);
    EXPECT_EQ(analytics->Recent().back().progression1, "MenuAdClicked");
    EXPECT_FALSE(objects.menuAd->ActiveSelf());
}

// The value is compared for equality, not as a switch: 2 keeps the popup shut just as 0 does, and
// 1 opens it only with a network.
TEST_F(PromptsTest, MoreGamesOpensOnlyAtExactlyOneAndOnline) {
    struct Case {
        int active;
        bool online, opens;
    };
    for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}, Case{2, true, false}}) {
        reader().moreGamesIconsActive = c.active;
        Reachability::Force(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable);
        ads().ShowMoreGames();
        EXPECT_EQ(objects.moreGamesPopup->ActiveSelf(), c.opens) << c.active << " " << c.online;
        objects.moreGamesPopup->SetActive(false);
    }
}

// In contrast to the menu advert, a tap here leaves the popup open, so the player can go on to
// another picture.
TEST_F(PromptsTest, MoreGamesPopupPictureOpensItsLinkAndStays) {
    AwaitPictures();
    ads().ShowMoreGames();
    StepFrames(1);
    ads().MoreGamesImg2->gameObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(Links::Opened().back(), reader().MoreGamesImgLink2);
    EXPECT_EQ(analytics->Recent().back().progression1, "MoreGamesPopupClicked2Start");
    EXPECT_TRUE(objects.moreGamesPopup->ActiveSelf());
}

TEST_F(PromptsTest, TilesTakeThePicturesTheyFindAndHideWhenOff) {
    AwaitPictures();
    engine::GameObject* tiles = world.CreateObject("Tiles");
    // The tiles read their pictures and links on activation, so the object stays inactive until
    // its image slot is filled. The first slot is left empty on purpose: it must not keep the
    // second from getting its sprite.
    tiles->SetActive(false);
    auto* icon = tiles->AddComponent<game::MoreGamesIcon>();
    engine::GameObject* second = world.CreateObject("Tile 2", tiles);
    icon->mgIconImg_2 = second->AddComponent<engine::ui::Image>();  // the first is not set
    tiles->SetActive(true);
    EXPECT_EQ(icon->mgIconImg_2->GetSprite(), reader().moreGamescon2Sprite);
    EXPECT_EQ(icon->mgIconBundleId_1, reader().moreGamesIconLink_1);
    // The tile copied the old link when it was activated. Changing the reader's value afterwards
    // tells the two apart: the tap must follow the reader, not the copy.
    reader().moreGamesIconLink_1 = "https://play.google.com/store/apps/details?id=rid.idarozaridov.newer";
    icon->OnButtonClick("MoreGamesIcon1");
    EXPECT_EQ(Links::Opened().back(), reader().moreGamesIconLink_1) << "the link at tap time";
    EXPECT_EQ(analytics->Recent().back().progression1, "MoreGamesIconClicked1Start");

    reader().moreGamesIconsActive = 0;
    engine::GameObject* hidden = world.CreateObject("Hidden Tiles");
    hidden->SetActive(false);
    hidden->AddComponent<game::MoreGamesIcon>();
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->ActiveSelf());
}

// A file address stands in for the advert's web link; the tap must log a refusal and leave the
// list of opened links empty.
TEST_F(PromptsTest, LinksFromTheDocumentOpenOnlyWhenSafe) {
    reader().MenuAdImageLink = "file:///etc/passwd";
    testing_support::LogCapture log;
    ads().ShowMenuAd();
    ads().MenuAdImage->gameObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(Links::Opened().empty());
    EXPECT_TRUE(log.Contains("link refused"));
}

TEST_F(PromptsTest, GiftsAreTakenOnceAndRemembered) {
    EXPECT_EQ(Prefs::GetString(GameEnumsData::isFbLike), "false") << "seeded by the controller";
    const int coins = Prefs::GetInt("totalCoins", 0);
    ads().ShowFreeGiftPopUp();
    StepFrames(2);
    game::GiftHandler& g = Gifts();
    EXPECT_EQ(g.likeText->GetText(), "Like and Earn 1000 Coins.");
    EXPECT_EQ(g.videoText->GetText(), "Watch and Earn 500 Coins.");
    const auto button = [](const engine::Ref<engine::GameObject>& o) { return o->GetComponent<engine::ui::Button>(); };
    const auto marker = [](const engine::Ref<engine::GameObject>& o) {
        return o->transform.Children()[0]->gameObject().ActiveSelf();
    };
    for (const auto* gift : {&g.fbLike, &g.share, &g.Subscribe}) {
        EXPECT_TRUE(button(*gift)->interactable);
        EXPECT_FALSE(marker(*gift));
    }
    button(g.fbLike)->Press();
    EXPECT_EQ(Links::Opened().back(), "https://social.example.com/vovovuvovedu");
    EXPECT_EQ(Prefs::GetString(GameEnumsData::isFbLike), "true");
    EXPECT_FALSE(button(g.fbLike)->interactable) << "disabled in the same tap";
    EXPECT_TRUE(marker(g.fbLike));
    g.Gifts("Like");
    EXPECT_EQ(Links::Opened().size(), 1u) << "a gift is taken once";

    g.Gifts("ShareMenu");
    EXPECT_EQ(GameEnumsData::isShareDone(), 1);
    EXPECT_EQ(Prefs::GetString(GameEnumsData::isShare), "false") << "the Share gift stays available";
    EXPECT_TRUE(button(g.share)->interactable);

    g.Gifts("Share");
    EXPECT_EQ(Prefs::GetString(GameEnumsData::isShare), "true");
    EXPECT_EQ(engine::platform::Share::SentTexts().size(), 1u) << "the gift's social hook shares nothing";
    EXPECT_EQ(Prefs::GetInt("totalCoins", 0), coins + g.fbLikeCoins + g.fbShareCoins)
        << "Like and Share paid once each";

    testing_support::LogCapture log;
    g.Gifts("WatchVideo");
    EXPECT_TRUE(log.Contains("VideoNet: Show rewardedVideo")) << "the controller's rewarded placement, untested";

    g.Gifts("CloseBtn");
    EXPECT_FALSE(objects.freeGiftPopUp->ActiveSelf());
    g.likeText->SetText("changed");
    ads().ShowFreeGiftPopUp();
    StepFrames(2);
    EXPECT_EQ(g.likeText->GetText(), "changed") << "the first-frame steps run once";
}

TEST_F(PromptsTest, TakenGiftsStayDisabledAfterARestart) {
    // Both keys are written before the second world is built, so its controller finds them present
    // and does not seed them with "false".
    Prefs::SetString(GameEnumsData::isSubscribe, "true");
    Prefs::SetString(GameEnumsData::isShare, "maybe");
    // A second run of the app over the same store.
    engine::World next;
    game::AddGameSystems(next, {.audioDevice = false});
    game::PromoObjects run = game::BuildPromoObjects(next, {UnusedAddress()});
    run.ads->ShowFreeGiftPopUp();
    for (int i = 0; i < 3; ++i) next.Step(testing_support::kFrame);
    auto* g = run.freeGiftPopUp->GetComponent<game::GiftHandler>();
    EXPECT_FALSE(g->Subscribe->GetComponent<engine::ui::Button>()->interactable);
    EXPECT_TRUE(g->share->GetComponent<engine::ui::Button>()->interactable) << "only \"true\" counts as taken";
    EXPECT_EQ(Prefs::GetString(GameEnumsData::isShare), "maybe") << "a present key is left as it is";
}

TEST_F(PromptsTest, OpeningTheGiftsSlidesThePanelUp) {
    ads().ShowFreeGiftPopUp();
    StepFrames(2);
    Gifts().Gifts("FreeGiftBtn");
    // At 0.15 s the panel must be between its ends, which rules out a jump; by 0.35 s it rests at
    // 0.
    StepSeconds(0.15);
    const float halfway = Gifts().popup->transform.LocalPosition().y;
    EXPECT_LT(halfway, -100);
    EXPECT_GT(halfway, -800);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Gifts().popup->transform.LocalPosition().y, 0);
}

}  // namespace

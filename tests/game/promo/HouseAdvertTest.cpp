/*
 * Shows the house advert popup again and again and checks which picture it picks, how it appears
 * and where a click leads. Launching against an unused address leaves the scene's values in force,
 * and tests then change the reader's fields directly. With InternalAdsShowFromXML at 0 a random
 * rotation chooses, using the static internalAdIndex and showIndexList; otherwise the configured
 * order and its running position choose, with the rotation as fallback. Each activation of the
 * popup makes one choice, so it has to be closed before the next.
 */
#include "PromoFixture.h"

#include "engine/ui/Button.h"

namespace {

using game::InternalAdHandler;

// The house advert with the start scene's objects, no document (the scene's values), N pictures.
class HouseAdvertTest : public promo_test::PromoFixture {
protected:
    // Pictures and captions are cut to the same length because one index serves both. An ownIndex
    // of -1 matches no picture, so none is skipped as this game's own.
    void Open(int pictures, int ownIndex = -1) {
        afterBuild = [pictures, ownIndex](game::PromoObjects& o) {
            auto* h = o.internalAdPopup->GetComponent<InternalAdHandler>();
            h->internalAdSprites.resize(size_t(pictures));
            h->motivationsTextStr.resize(size_t(pictures));
            h->currentGameIndex = ownIndex;
        };
        Launch(UnusedAddress());
        AwaitDocument();
    }
    InternalAdHandler& House() { return *objects.internalAdPopup->GetComponent<InternalAdHandler>(); }
    // One showing: the popup is activated, looked at, closed.
    int Showing() {
        // Activation makes the choice and one frame lets it take effect. The index is read before
        // closing, from whichever source the reader's switch names.
        objects.internalAdPopup->SetActive(true);
        StepFrames(1);
        const auto& h = House();
        const int shown =
            reader().InternalAdsShowFromXML != 0 ? h.CurrentXmlIndex() : InternalAdHandler::internalAdIndex;
        House().CloseAd();
        return shown;
    }
};

TEST_F(HouseAdvertTest, RandomCycleStartsAtZeroAndRepeatsItsLastPicture) {
    // Several seeds, so that the rules are shown to hold for different shuffles and not for one
    // lucky order.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        InternalAdHandler::SeedRandom(seed);
        InternalAdHandler::internalAdIndex = 0;
        // The scene is launched on the first pass only. Later passes reuse it, so the static index
        // and the list are reset by hand to begin a new cycle.
        if (!objects.reader) Open(3);
        House().showIndexList.clear();
        // Declarators in one declaration are initialised from left to right, so these are four
        // showings in order, for example 0, 2, 1, 1.
        const int first = Showing(), second = Showing(), third = Showing(), fourth = Showing();
        EXPECT_EQ(first, 0) << seed;
        EXPECT_EQ(std::set<int>({second, third}), std::set<int>({1, 2})) << seed;
        EXPECT_EQ(fourth, third) << "a new cycle opens with the last picture; seed " << seed;
        EXPECT_EQ(House().showIndexList, std::vector<int>{fourth});
    }
}

TEST_F(HouseAdvertTest, NeverShowsItsOwnPicture) {
    Open(3, 0);
    EXPECT_EQ(Showing(), 1) << "the first showing skips this game's picture 0";
}

TEST_F(HouseAdvertTest, ShowsPictureAndCaption) {
    Launch(UnusedAddress());
    AwaitDocument();
    InternalAdHandler::SeedRandom(9);
    // The first showing is picture 0, so this one is used up and the next showing tests a picture
    // chosen at random.
    Showing();
    objects.internalAdPopup->SetActive(true);
    StepFrames(1);
    const int shown = InternalAdHandler::internalAdIndex;
    EXPECT_EQ(House().internalAd->GetSprite(), House().internalAdSprites[size_t(shown)]);
    EXPECT_EQ(House().motivationalText->GetText(), House().motivationsTextStr[size_t(shown)]);
    EXPECT_FALSE(House().motivationalText->GetText().empty());
}

TEST_F(HouseAdvertTest, ConfiguredOrderRunsZeroToNThenWraps) {
    Open(3, 1);
    reader().InternalAdsShowFromXML = 1;
    reader().internalAdsOrderData = {0, 1, 99, 2, 0};
    // Position 0 -> 0; 1 is this game's -> 2; 99 names none -> the rotation's 0; 2; then back to 0.
    std::vector<int> shown, positions;
    for (int i = 0; i < 5; ++i) {
        shown.push_back(Showing());
        // Read after the showing, so it is the position the next one will use. The five showings
        // use positions 0, 1, 2, 3 and 0; the entry at position 4 is not reached.
        positions.push_back(game::GameEnumsData::internalAdsOrder);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 0, 2, 0}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 0, 1})) << "0..N, then 0 again";
    EXPECT_EQ(InternalAdHandler::internalAdIndex, 1) << "the rotation advanced once";
}

TEST_F(HouseAdvertTest, OwnLastPictureWrapsAndShortOrderFallsBack) {
    Open(3, 2);
    reader().InternalAdsShowFromXML = 1;
    reader().internalAdsOrderData = {2};
    EXPECT_EQ(Showing(), 0) << "this game's picture is the last: the next one is the first";
    EXPECT_EQ(Showing(), 0) << "no entry at position 1: the rotation";
    // The rotation gave 0 before and picture 2 is this game's own, so only 1 is left.
    EXPECT_EQ(Showing(), 1);
}

TEST_F(HouseAdvertTest, CloseButtonComesInAfterTwoSeconds) {
    Open(3);
    objects.internalAdPopup->SetActive(true);
    // The button is still at scale 0 at 1.9 s and full size by 2.65 s, when the popup has settled
    // at scale 1.
    StepSeconds(1.9);
    EXPECT_FLOAT_EQ(House().closeBtn->transform.LocalScale().x, 0);
    EXPECT_LT(objects.internalAdPopup->transform.LocalScale().x, 1.2f);
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(House().closeBtn->transform.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(objects.internalAdPopup->transform.LocalScale().x, 1);
}

TEST_F(HouseAdvertTest, NoPicturesShowsNothing) {
    Open(0);
    // The popup is switched on and must switch itself off within a frame, since there is nothing
    // to choose from.
    objects.internalAdPopup->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(objects.internalAdPopup->ActiveSelf());
}

TEST_F(HouseAdvertTest, ClicksOpenTheirGames) {
    Launch(UnusedAddress());
    AwaitDocument();
    const std::string store = "https://play.google.com/store/apps/details?id=";
    struct Case {
        int picture;
        std::string link;
    };
    for (const Case& c :
         {Case{0, store + "rid.idarozaridov.megarampheroes"}, Case{2, store + "rid.idarozaridov.parkingpuzzlepro"},
          Case{8, store + "rid.idarozaridov.parkingpuzzlepro"},
          Case{11, store + "com.tavrelgamesstudio.excavatorbuilder"},
          Case{15, store + "rid.idarozaridov.rooftopdrift"}})
        EXPECT_EQ(InternalAdHandler::ClickTarget(c.picture), c.link) << c.picture;
    // Pictures 16 and -1 have no game, so the target is empty.
    EXPECT_EQ(InternalAdHandler::ClickTarget(16), "");
    EXPECT_EQ(InternalAdHandler::ClickTarget(-1), "");

    // Set by hand in place of a showing. The switch is still 0, so the click takes this index for
    // the link and also puts it into the event name.
    InternalAdHandler::internalAdIndex = 11;
    House().AdClick();
    ASSERT_EQ(engine::platform::Links::Opened().size(), 1u);
    EXPECT_EQ(engine::platform::Links::Opened()[0], store + "com.tavrelgamesstudio.excavatorbuilder");
    ASSERT_FALSE(analytics->Recent().empty());
    EXPECT_EQ(analytics->Recent().back().progression1, "My_InternalAdClicked11");
    EXPECT_EQ(analytics->Recent().back().status, engine::services::ProgressionStatus::Complete);

    reader().InternalAdsShowFromXML = 1;  // the configured choice's picture counts then
    // A link for picture 3 here would mean the rotation's index was still in use; picture 0's link
    // shows that the configured choice counts.
    InternalAdHandler::internalAdIndex = 3;
    House().AdClick();  // currentXmlIndex is still 0
    EXPECT_EQ(engine::platform::Links::Opened().back(), store + "rid.idarozaridov.megarampheroes");
}

}  // namespace

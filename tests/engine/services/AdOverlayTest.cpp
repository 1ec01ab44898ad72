// The advert on screen: it takes every hit and the back key, counts unscaled time, lets the player
// close it after the countdown (a rewarded video: skip after a while, close at the end), and the
// autoplayer closes it as a player would.
#include <gtest/gtest.h>

#include "AdNetworksFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using engine::services::AdRequest;

namespace {

class AdOverlayTest : public ads_testing::AdNetworksFixture {
protected:
    // Needs Make with a fill chance of 1, or nothing opens. The wait covers the latency of 2
    // seconds, and the overlay's own time starts with Show.
    std::shared_ptr<engine::services::AdMobInterstitial> ShowInterstitial() {
        auto ad = ads->admob().CreateInterstitial("unit");
        Listen(*ad);
        ad->LoadAd(AdRequest{});
        StepSeconds(2);
        ad->Show();
        return ad;
    }
    void ShowRewarded() {
        // Init alone starts the rewarded load, so waiting out the latency is enough.
        ads->ironSource().Init("1a2b3c4d", engine::services::IronSourceAdUnit::RewardedVideo);
        // Each call subscribes again. A test that shows a second video calls ShowRewardedVideo
        // itself, or every event would be written twice.
        Listen(ads->ironSource());
        StepSeconds(2);
        ads->ironSource().ShowRewardedVideo();
    }
    // Escape stands for the back key. The tap is only queued, so a frame must run before it has
    // any effect.
    void Tap(engine::Key key = engine::Key::Escape) {
        world.input.QueueKeyTap(key);
        StepFrames(1);
    }
};

TEST_F(AdOverlayTest, ItTakesEveryPointerHitAndTheBackKey) {
    Make(Rates(1));
    // A page with a full-screen button under the advert.
    engine::GameObject* page = world.CreateObject("Page");
    // The page has a high sort order of its own, so the advert must sit above even that to take
    // the hits.
    page->AddComponent<engine::ui::Canvas>()->sortOrder = 100;
    engine::GameObject* b = world.CreateObject("Button", page);
    b->AddComponent<engine::ui::RectTransform>()->Fill();
    b->AddComponent<engine::ui::Image>();
    int clicks = 0;
    b->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
    auto ad = ShowInterstitial();
    ASSERT_NE(Overlay(), nullptr);
    // The point lies inside the full-screen button. Press and release fall in separate frames, as
    // a real click would.
    world.input.QueuePointerMove({300, 600});
    world.input.QueuePointerButton(true);
    StepFrames(1);
    world.input.QueuePointerButton(false);
    StepFrames(1);
    EXPECT_EQ(clicks, 0);
    // While the advert is up the back key counts as held, which is how the page can tell that the
    // key is not meant for it.
    EXPECT_TRUE(engine::platform::BackKey::Held(world));
    Tap();  // too early to close
    EXPECT_NE(Overlay(), nullptr);

    StepSeconds(3);
    ASSERT_TRUE(Overlay()->CanClose());
    Tap();  // closes it, and the page under it does not see the press
    EXPECT_EQ(Overlay(), nullptr);
    // The hold lasts through the frame that closed the advert. If it ended at once, the page could
    // act on the same key press.
    EXPECT_TRUE(engine::platform::BackKey::Held(world));
    StepFrames(1);
    EXPECT_FALSE(engine::platform::BackKey::Held(world));
    world.input.QueuePointerButton(true);
    StepFrames(1);
    world.input.QueuePointerButton(false);
    StepFrames(1);
    EXPECT_EQ(clicks, 1) << "the page is usable again";
}

// On a phone with a display cut-out the game shows through nowhere: the strip beside the safe area
// is the advert's too.
TEST_F(AdOverlayTest, ItCoversACutOutsStripToo) {
    Make(Rates(1));
    ui->SetSafeInsets({110, 0, 0, 0});
    auto ad = ShowInterstitial();
    ASSERT_NE(Overlay(), nullptr);
    StepFrames(1);
    engine::GameObject* hit = ui->Raycast({55, ui->ScreenSize().y / 2});
    ASSERT_NE(hit, nullptr) << "the strip is left to the game";
    EXPECT_EQ(hit->Name(), "Backdrop");
}

TEST_F(AdOverlayTest, TheCountdownRunsOnUnscaledTimeWhileTheGameIsPaused) {
    Make(Rates(1));
    auto ad = ShowInterstitial();
    world.SetTimeScale(0);
    // 2.9 of the 3 seconds leave the close button hidden; the next 0.1 completes the countdown
    // although scaled time stands still.
    StepSeconds(2.9);
    EXPECT_FALSE(Overlay()->CanClose());
    EXPECT_FALSE(Overlay()->CloseButton()->gameObject().ActiveSelf());
    StepSeconds(0.1);
    EXPECT_TRUE(Overlay()->CanClose());
    EXPECT_TRUE(Overlay()->CloseButton()->gameObject().ActiveSelf());
    Overlay()->CloseButton()->Press();  // a player's click on the close button
    StepFrames(1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(heard.back(), "closed");
}

TEST_F(AdOverlayTest, ARewardedVideoSkipsOnTheBackKeyAndClosesAtTheEnd) {
    Make(Rates(1));
    ShowRewarded();
    // Skipping is allowed after 2 seconds. The tap below adds one frame, so the next wait brings
    // the total to about 2.12.
    StepSeconds(1.9);
    EXPECT_FALSE(Overlay()->CanSkip());
    Tap();
    EXPECT_NE(Overlay(), nullptr) << "neither skip nor close yet: the key is swallowed";
    StepSeconds(0.2);
    EXPECT_TRUE(Overlay()->CanSkip());
    EXPECT_TRUE(Overlay()->SkipButton()->gameObject().ActiveSelf());
    EXPECT_FALSE(Overlay()->CanClose());
    Tap();
    EXPECT_EQ(Overlay(), nullptr);
    StepFrames(1);
    EXPECT_FALSE(Heard("r.rewarded"));

    // The video refills by itself after a show, which takes the latency of 2 seconds again.
    StepSeconds(2);
    heard.clear();
    ads->ironSource().ShowRewardedVideo();
    // Runs just past the 6 second length. At the end skipping gives way to closing, so the same
    // back key now closes a watched video.
    StepSeconds(6.05);
    EXPECT_TRUE(Overlay()->Watched());
    EXPECT_FALSE(Overlay()->CanSkip());
    EXPECT_TRUE(Overlay()->CanClose());
    EXPECT_TRUE(Heard("r.rewarded")) << "the reward comes when the video ends, before the close";
    Tap();
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdOverlayTest, TheAutoplayerClosesOrSkipsAsSoonAsItMay) {
    // closedBy is the time at which the advert may go plus 0.1 second of slack: 3 for the
    // interstitial, 6 for a video watched through, 2 for a skipped one.
    const struct {
        double skip;
        bool rewarded;
        double closedBy;
        bool paid;
    } cases[] = {{0, false, 3.1, false}, {0, true, 6.1, true}, {1, true, 2.1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skip " << c.skip << (c.rewarded ? " rewarded" : " interstitial"));
        heard.clear();
        // The skip chance is 0 or 1, so the autoplayer's choice does not depend on the seed.
        auto s = Rates(1, 0, 0, c.skip);
        s.autoplayer = true;
        engine::World w;
        auto& netw = w.AddSystem<engine::services::AdNetworks>(w, s);
        Listen(netw.ironSource());
        netw.ironSource().Init("1a2b3c4d", engine::services::IronSourceAdUnit::RewardedVideo);
        netw.ironSource().Init("1a2b3c4d", engine::services::IronSourceAdUnit::Interstitial);
        // The rewarded video loads from Init, but the interstitial has to be asked for.
        netw.ironSource().LoadInterstitial();
        for (int i = 0; i < 121; ++i) w.Step(1.0 / 60);
        if (c.rewarded) netw.ironSource().ShowRewardedVideo();
        else netw.ironSource().ShowInterstitial();
        ASSERT_NE(netw.Showing(), nullptr);
        // The loop below gives up after 20 seconds, so an overlay that stays open fails the checks
        // instead of hanging the test.
        const double opened = w.time.UnscaledNow();
        while (netw.Showing() && w.time.UnscaledNow() - opened < 20) w.Step(1.0 / 60);
        EXPECT_EQ(netw.Showing(), nullptr);
        EXPECT_LE(w.time.UnscaledNow() - opened, c.closedBy);
        w.Step(1.0 / 60);
        EXPECT_EQ(Heard("r.rewarded"), c.paid);
    }
}

TEST_F(AdOverlayTest, EachShowTakesItsInventedGameFromTheSettingsInTurn) {
    engine::services::AdSettings s = Rates(1);
    for (const char* title : {"First", "Second", "Third"}) s.adverts.push_back({.title = title, .tagline = "pitch"});
    Make(s);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        auto ad = ShowInterstitial();
        ASSERT_NE(Overlay(), nullptr);
        seen.push_back(Overlay()->GameTitle());
        StepSeconds(6);
        Overlay()->Close();
        StepFrames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Second", "Third", "First", "Second"}));
}

TEST_F(AdOverlayTest, WithNoInventedGamesAPlainAdvertShows) {
    Make(Rates(1));
    auto ad = ShowInterstitial();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->GameTitle(), "Advert");
}

TEST_F(AdOverlayTest, OneAdvertAtATime) {
    Make(Rates(1));
    auto ad = ShowInterstitial();
    ASSERT_NE(Overlay(), nullptr);
    const std::string first = Overlay()->Current().network;
    // The helper steps 2 seconds before it shows the video, and nobody closes the interstitial
    // meanwhile, so the second show meets an advert still on screen.
    ShowRewarded();
    StepFrames(1);
    EXPECT_EQ(Overlay()->Current().network, first);
    EXPECT_TRUE(Heard("r.showFailed: another advert is on screen"));
}

}  // namespace

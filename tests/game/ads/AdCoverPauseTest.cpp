// The game stands still while a network's advert covers it, and goes on as it was when it closes;
// the house advert is the game's own page and pauses nothing.
#include <string>

#include "MediationFixture.h"
#include "engine/audio/AudioSystem.h"

namespace {

using ads_testing::Chances;
using ads_testing::MediationFixture;
using game::AdScript;

// Counts the app's pause moments, which schedule the reminders.
class AppPauses : public engine::Component {
public:
    int count = 0;

protected:
    void OnApplicationPause(bool) override { ++count; }
};

class AdCoverPause : public MediationFixture {
protected:
    void ShowResultAdvert() {
        ads().RunActions(AdScript::myPage::menu, 1);
        StepSeconds(1);
        ads().RunActions(AdScript::myPage::inGame, 1);
        StepSeconds(1);
        ads().RunActions(AdScript::myPage::levelComplete, 1);
        StepSeconds((reader().LC_delay + 0.2) / world.time.TimeScale());
    }
};

TEST_F(AdCoverPause, ANetworksAdvertHoldsTimeAndSoundUntilItCloses) {
    Launch(Chances(true, true, true));
    reader().adsOrderData = {1, 1, 1, 1};  // VideoNet
    reader().showAdFromIndex = "1";
    auto* audio = world.GetSystem<engine::audio::AudioSystem>();
    AppPauses* pauses = world.CreateObject("App Pauses")->AddComponent<AppPauses>();
    world.SetTimeScale(0.3f);  // a slow-motion effect was playing
    ShowResultAdvert();
    ASSERT_EQ(OnScreen(), "VideoNet");
    EXPECT_EQ(world.time.TimeScale(), 0.0f);
    EXPECT_TRUE(audio->Paused());
    const double gameTime = world.time.Now();
    StepSeconds(2);
    EXPECT_EQ(world.time.Now(), gameTime) << "no game time passes under the advert";
    Dismiss();
    EXPECT_EQ(world.time.TimeScale(), 0.3f) << "the scale it had";
    EXPECT_FALSE(audio->Paused());
    EXPECT_EQ(pauses->count, 0) << "not the app's pause: no reminders";
}

// The app's background and a network's advert hold the sound each on its own (the background as the
// app's lifecycle holds it): an advert closed while the app is away leaves it silent until the app is
// back, and coming back under an advert leaves it silent until the advert closes.
TEST_F(AdCoverPause, TheSoundComesBackOnlyOnceNeitherTheAdvertNorTheBackgroundHoldsIt) {
    Launch(Chances(true, true, true));
    reader().adsOrderData = {1, 1, 1, 1};  // VideoNet
    reader().showAdFromIndex = "1";
    auto* audio = world.GetSystem<engine::audio::AudioSystem>();
    const auto away = [&](bool background) {
        world.SetApplicationPaused(background);
        audio->SetPaused(background);
    };
    ShowResultAdvert();
    ASSERT_EQ(OnScreen(), "VideoNet");
    away(true);
    Dismiss();
    ASSERT_EQ(OnScreen(), "");
    EXPECT_TRUE(audio->Paused()) << "closed while the app is away";
    away(false);
    EXPECT_FALSE(audio->Paused());

    StepSeconds(ads().AdtoAdDelay + 1.0);
    ShowResultAdvert();
    ASSERT_EQ(OnScreen(), "VideoNet");
    away(true);
    away(false);
    EXPECT_TRUE(audio->Paused()) << "back under the advert";
    Dismiss();
    EXPECT_FALSE(audio->Paused());
}

TEST_F(AdCoverPause, TheHouseAdvertPausesNothing) {
    Launch(Chances(false, false, false));
    reader().adsOrderData = {3, 3, 3, 3};
    reader().internalAdsActive = 1;
    reader().showAdFromIndex = "1";
    ShowResultAdvert();
    StepSeconds(1.2);
    ASSERT_EQ(OnScreen(), "house");
    EXPECT_EQ(world.time.TimeScale(), 1.0f);
    EXPECT_FALSE(world.GetSystem<engine::audio::AudioSystem>()->Paused());
}

}  // namespace

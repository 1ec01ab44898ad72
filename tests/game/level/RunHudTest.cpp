// The run's figures on the HUD and the result pages: speed in the locale's unit, stars of the level's
// total, the clock from "GO" that stops at the end and holds through a pause, progress along the line.
#include "game/level/RunHud.h"

#include <gtest/gtest.h>

#include <string>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/Theme.h"
#include "engine/vehicle/CarController.h"
#include "game/frontend/SoundManager.h"
#include "game/level/CarAudio.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"
#include "engine/store/Prefs.h"
#include "game/level/BestRuns.h"
#include "game/state/SaveData.h"
#include "game/level/ResultSummary.h"
#include "game/level/SpeedUnit.h"

namespace testing_support {
namespace {

using engine::GameObject;
using engine::ui::Image;
using UiText = engine::ui::Text;

TEST(SpeedUnitTest, MilesWhereTheRoadsAreSignedInMiles) {
    for (const char* country : {"US", "GB", "UK", "LR", "MM"})
        EXPECT_EQ(game::SpeedUnitOf(country), game::SpeedUnit::Mph) << country;
    for (const char* country : {"DE", "FR", "CA", "IE", "AU", "IN", "", "us"})
        EXPECT_EQ(game::SpeedUnitOf(country), game::SpeedUnit::Kmh) << country;
    EXPECT_NEAR(game::SpeedIn(game::SpeedUnit::Mph, 160.9344f), 100, 1e-3f);
    EXPECT_EQ(game::SpeedIn(game::SpeedUnit::Kmh, 88), 88);
}

TEST(RunTimeTest, MinutesSecondsAndTenthsNeverAhead) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {0, "0:00.0"},  {0.09f, "0:00.0"},  {4.1f, "0:04.1"}, {59.99f, "0:59.9"},
        {60, "1:00.0"}, {65.38f, "1:05.3"}, {600, "10:00.0"}, {-3, "0:00.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::FormatRunTime(c.seconds), c.text) << c.seconds;
}

class RunHudTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game::LevelSelection::levelNumber = 2;  // no help popup
        GameSceneSetup setup;
        const std::string stars = R"("stars": [[0, 11, 40], [0, 11, 80], [0, 11, 120]])";
        for (int i = 0; i < 2; ++i) setup.levels.push_back(ParseLevel(SimpleLevelJson(stars)));
        setup.levelScore = {100, 100};
        Register(setup);
        Load();
        GameObject* hud = world.CreateObject("Hud");
        run = hud->AddComponent<game::RunHud>();
        run->unit = game::SpeedUnit::Kmh;
        auto text = [&](const char* name) { return world.CreateObject(name, hud)->AddComponent<UiText>(); };
        run->speedText = text("Speed");
        run->unitText = text("Unit");
        run->starsText = text("Stars");
        run->timeText = text("Time");
        run->progressFill = world.CreateObject("Fill", hud)->AddComponent<Image>();
        run->progressMarker = world.CreateObject("Marker", hud)->AddComponent<engine::ui::RectTransform>();
        run->progressWidth = 400;
        run->progressMarkerStart = -20;
        StepGameSeconds(0.2);  // the level without an intro gives the controls at once: "GO"
        ASSERT_TRUE(gm().myCar);
        ASSERT_GE(gm().goTime, 0);
    }
    void PlaceCar(float z, float speedMs = 0) {
        car().transform.SetPosition({0, 10.6f, z});
        car().GetComponent<engine::physics::Rigidbody>()->SetVelocity({0, 0, speedMs});
        world.Step(kFrame);
    }
    game::RunHud* run = nullptr;
};

TEST_F(RunHudTest, TheClockRunsFromGoHoldsInAPauseAndStopsAtTheFinish) {
    const double go = gm().goTime;
    const float before = gm().RunSeconds();
    EXPECT_LE(before, 0.2f);
    StepGameSeconds(2);
    EXPECT_NEAR(gm().RunSeconds(), world.time.Now() - go, 1e-6);
    EXPECT_NEAR(gm().RunSeconds(), before + 2, 1e-3);
    EXPECT_EQ(Text(run->timeText), game::FormatRunTime(gm().RunSeconds()));

    gm().PauseClicked();
    const std::string paused = Text(run->timeText);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);  // two real seconds on the pause page
    EXPECT_EQ(Text(run->timeText), paused);
    gm().ResumeClicked();

    world.SendTriggerEnter(car(), {.other = LevelObject("Finish")});
    const float atFinish = gm().RunSeconds();
    StepGameSeconds(3);
    EXPECT_FLOAT_EQ(gm().RunSeconds(), atFinish);
    EXPECT_EQ(Text(run->timeText), game::FormatRunTime(atFinish));
}

TEST_F(RunHudTest, StarsCountAgainstTheLevelsTotal) {
    EXPECT_EQ(Text(run->starsText), "0/3");
    world.SendTriggerEnter(car(), {.other = LevelObject("Star")});
    world.Step(kFrame);
    EXPECT_EQ(Text(run->starsText), "1/3") << "a collected star still counts in the total";
}

TEST_F(RunHudTest, SpeedInTheChosenUnit) {
    PlaceCar(20, 25);  // 90 km/h
    const int kmh = std::stoi(Text(run->speedText));
    EXPECT_NEAR(kmh, 90, 3);
    EXPECT_EQ(Text(run->unitText), "km/h");
    run->unit = game::SpeedUnit::Mph;
    world.Step(kFrame);
    EXPECT_NEAR(std::stoi(Text(run->speedText)), 56, 2);
    EXPECT_EQ(Text(run->unitText), "mph");
}

TEST_F(RunHudTest, ProgressFollowsTheCarAlongTheLine) {
    // The fixture's line runs 160 m from z = 0.
    struct Case {
        float z, progress;
    } cases[] = {{0, 0}, {40, 0.25f}, {80, 0.5f}, {140, 0.875f}, {-30, 0}};
    for (const Case& c : cases) {
        PlaceCar(c.z);
        SCOPED_TRACE(testing::Message() << "z " << c.z);
        EXPECT_NEAR(run->Progress(), c.progress, 0.01f);
        EXPECT_NEAR(run->progressFill->FillAmount(), c.progress, 0.01f);
        EXPECT_NEAR(run->progressMarker->anchoredPosition.x, -20 + 400 * c.progress, 4);
    }
}

TEST_F(RunHudTest, TheResultPageShowsEachStarAndTheTime) {
    auto* summary = gm().levelCompletePage->AddComponent<game::ResultSummary>();
    for (int i = 0; i < 8; ++i) {
        GameObject* star = world.CreateObject("Star " + std::to_string(i), gm().levelCompletePage.Get());
        star->AddComponent<engine::ui::RectTransform>();
        summary->stars.emplace_back(star->AddComponent<Image>());
    }
    summary->timeText = world.CreateObject("Time", gm().levelCompletePage.Get())->AddComponent<UiText>();

    world.SendTriggerEnter(car(), {.other = LevelObject("Star")});
    const float atStar = gm().RunSeconds();
    StepGameSeconds(3);
    world.SendTriggerEnter(car(), {.other = LevelObject("Finish")});
    const float runTime = gm().RunSeconds();
    EXPECT_NEAR(runTime, atStar + 3, 1e-3);
    StepGameSeconds(1.2);
    ASSERT_TRUE(gm().levelCompletePage->ActiveSelf());

    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "star " << i);
        EXPECT_EQ(summary->stars[i]->gameObject().ActiveSelf(), i < 3) << "one picture for each of the level's stars";
        if (i >= 3) continue;
        EXPECT_EQ(summary->stars[i]->GetSprite(),
                  game::Theme::IconSprite(i < 1 ? game::Icon::StarFilled : game::Icon::StarEmpty));
    }
    // Left to right, evenly.
    const float x0 = summary->stars[0]->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition.x;
    const float x2 = summary->stars[2]->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition.x;
    EXPECT_FLOAT_EQ(x2 - x0, 2 * game::ResultSummary::kStarSpacing);
    EXPECT_EQ(Text(summary->timeText), game::FormatRunTime(runTime)) << "the time at the finish, not at the page";
}

TEST_F(RunHudTest, TheResultPageShowsTheLevelsBestTimeOrANewBest) {
    auto* summary = gm().levelCompletePage->AddComponent<game::ResultSummary>();
    summary->bestText = world.CreateObject("Best", gm().levelCompletePage.Get())->AddComponent<UiText>();
    engine::store::Prefs::SetInt(game::SaveData::BestTime(2), 15400);
    world.SendTriggerEnter(car(), {.other = LevelObject("Finish")});
    StepGameSeconds(1.2);
    ASSERT_TRUE(gm().levelCompletePage->ActiveSelf());
    EXPECT_EQ(Text(summary->bestText), "BEST 0:15.4") << "this run was not offered as a best";

    // The run as the recorder offers it at the finish: each offer, then the page shown again.
    struct Case {
        uint32_t millis;
        const char* shown;
    };
    for (const Case c : {Case{9000, "NEW BEST!"}, Case{20000, "BEST 0:09.0"}}) {
        game::RunRecording offered;
        offered.level = 2;
        offered.outcome = game::RunRecording::Outcome::Complete;
        offered.runMillis = c.millis;
        game::BestRuns::Consider(offered);
        gm().levelCompletePage->SetActive(false);
        gm().levelCompletePage->SetActive(true);
        EXPECT_EQ(Text(summary->bestText), c.shown) << c.millis;
    }
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// The car's sound in a run: full while driving, ducked under the pause page, silent with the effects
// switch off, and its revs up with the speed.
TEST_F(RunHudTest, TheCarsSoundDucksUnderPagesAndObeysTheEffectsSwitch) {
    auto* audio = car().AddComponent<game::CarAudio>();
    PlaceCar(20, 20);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(audio->State().level, 1);
    EXPECT_GT(audio->State().rpm, game::Gearbox::kIdleRpm + 500) << "72 km/h is well above idle";
    EXPECT_NEAR(audio->State().speedKmh, car().GetComponent<engine::vehicle::CarController>()->SpeedKmh(), 1);

    gm().PauseClicked();
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(audio->State().level, game::CarAudio::kPageDuck);
    gm().ResumeClicked();
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(audio->State().level, 1);

    game::SoundManager::SetSound(0);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(audio->State().level, 0);
}

}  // namespace
}  // namespace testing_support

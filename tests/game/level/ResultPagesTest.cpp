// The result pages: the reward is paid once per completion, the unlock rule, the figures shown, and
// a reward list shorter than the level list.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/level/GameManager.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelHandler.h"
#include "game/level/PlayerScript.h"
#include "game/state/SaveData.h"

namespace testing_support {
namespace {

using engine::store::Prefs;
using game::SaveData;

class ResultPagesTest : public GameSceneFixture {
protected:
    void Play(int level, int levels = 5, std::vector<int> rewards = {100, 150, 200, 300, 400}) {
        game::LevelSelection::levelNumber = level;
        GameSceneSetup setup;
        for (int i = 0; i < levels; ++i) setup.levels.push_back(ParseLevel(SimpleLevelJson()));
        setup.levelScore = std::move(rewards);
        Register(setup);
        Load();
        if (level == 1) gm().HideHelpPopup();
        StepGameSeconds(0.2);
        ASSERT_TRUE(gm().myCar);
    }
    void Finish() {
        world.SendTriggerEnter(car(), {.other = LevelObject("Finish")});
        StepGameSeconds(1.1);
        ASSERT_TRUE(gm().levelCompletePage->ActiveSelf());
    }
    game::LevelComplete& page() { return *gm().levelCompletePage->GetComponent<game::LevelComplete>(); }
};

// Part of the store's state before and after one completion.
TEST_F(ResultPagesTest, CompletionPaysTheRewardAndUnlocksByTheRule) {
    struct Case {
        int unlocked;  // stored before; -1 absent
        int level;
        int unlockedAfter;
    } cases[] = {
        {4, 4, 5},              // the newest open level opens the next
        {4, 2, 4},              // a replay opens nothing, but still pays
        {3, 3, 4},  {4, 5, 5},  // beyond the newest (a level started directly): still one more, not the level after it
        {-1, 1, 1},             // absent reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << ", level " << c.level);
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        if (c.unlocked >= 0) Prefs::SetInt(SaveData::levelUnlocked, c.unlocked);
        Prefs::SetInt(SaveData::totalCoins, 500);
        Play(c.level);
        Finish();
        const int reward = std::vector<int>{100, 150, 200, 300, 400}[c.level - 1];
        EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), c.unlockedAfter);
        EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 500 + reward);
        EXPECT_EQ(page().levelScore, reward);
        EXPECT_EQ(Text(page().levelScoreText), std::to_string(reward));
        EXPECT_EQ(Text(page().starsCollectedText), "0");
        EXPECT_EQ(Text(page().totalScoreText), std::to_string(500 + reward));
        EXPECT_EQ(Text(page().overallScoreText), std::to_string(500 + reward));
    }
}

TEST_F(ResultPagesTest, TheRewardIsPaidExactlyOnce) {
    Prefs::SetInt(SaveData::levelUnlocked, 1);
    Play(2);
    Finish();
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 150);
    // Driving through the finish again, the get-down count, anything that shows the page once more.
    world.SendTriggerEnter(car(), {.other = LevelObject("Finish")});
    StepGameSeconds(2);
    gm().levelCompletePage->SetActive(true);
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 150);
    EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), 2) << "unlocked once";
}

TEST_F(ResultPagesTest, TheCarStopsASecondAfterThePage) {
    Play(2);
    Finish();
    auto* body = car().GetComponent<engine::physics::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    StepGameSeconds(1.05);
    EXPECT_TRUE(body->IsKinematic());
}

TEST_F(ResultPagesTest, AShortRewardListPaysNothingPastItsEnd) {
    Prefs::SetInt(SaveData::totalCoins, 70);
    Prefs::SetInt(SaveData::levelUnlocked, 3);
    LogCapture log;
    Play(3, 3, {100});
    Finish();
    EXPECT_TRUE(log.Contains("no reward for level 3"));
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 70);
    EXPECT_EQ(page().levelScore, 0);
    EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), 4) << "the unlock does not depend on the reward";
}

TEST_F(ResultPagesTest, TheBalanceSaturatesRatherThanWrapping) {
    Prefs::SetInt(SaveData::totalCoins, 2147483600);
    Play(5);
    Finish();
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 2147483647);
}

TEST_F(ResultPagesTest, FailPageShowsTheFiguresAndStoresNothing) {
    Prefs::SetInt(SaveData::totalCoins, 320);
    Prefs::SetInt(SaveData::levelUnlocked, 2);
    Play(2);
    player().starCollected = 2;
    world.SendTriggerEnter(car(), {.other = LevelObject("Fail Volume")});
    StepGameSeconds(1.1);
    auto& fail = *gm().levelFailpage->GetComponent<game::LevelFail>();
    StepGameSeconds(0.05);  // its figures come on its first frame
    EXPECT_EQ(Text(fail.levelScoreText), "0");
    EXPECT_EQ(Text(fail.starsCollectedText), "2");
    EXPECT_EQ(Text(fail.totalScoreText), "320");
    EXPECT_EQ(Text(fail.overallScoreText), "320");
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 320);
    EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), 2);

    fail.RetryClick();
    EXPECT_TRUE(gm().loadingPage->ActiveSelf());
    EXPECT_EQ(gm().loadingPage->GetComponent<game::LoadingAnimation>()->nextSceneName, "InGame1");
}

// A result page shown during an effect camera's slow motion: leaving it must not carry the 0.3
// scale into the next scene, where nothing would restore it.
TEST_F(ResultPagesTest, LeavingAResultPageInSlowMotionRestoresTheTimeScale) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "fail");
        Play(2);
        world.SetTimeScale(0.3f);  // as an effect camera sets it
        world.SendTriggerEnter(car(), {.other = LevelObject(complete ? "Finish" : "Fail Volume")});
        StepGameSeconds(1.1);
        if (complete) page().NextClick();
        else gm().levelFailpage->GetComponent<game::LevelFail>()->RetryClick();
        EXPECT_EQ(world.time.TimeScale(), 1);
        world.SetTimeScale(1);
        world.Step(kFrame);  // the menu load the next button asked for
    }
}

TEST_F(ResultPagesTest, NextGoesToTheMenuAtOnce) {
    Play(2);
    Finish();
    page().NextClick();
    EXPECT_TRUE(gm().loadingPage->ActiveSelf());
    world.Step(kFrame);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

}  // namespace
}  // namespace testing_support

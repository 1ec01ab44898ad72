// P and the Pause key pause a run being driven and resume it from the pause page; they leave the
// help popup, the retry prompt and the result pages alone, and P gives way to a driving binding.
#include "game/level/PauseKey.h"

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyNames.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"

namespace testing_support {
namespace {

using engine::Key;

class PauseKeyTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game::LevelSelection::levelNumber = 2;
        GameSceneSetup setup;
        for (int i = 0; i < 2; ++i) setup.levels.push_back(ParseLevel(SimpleLevelJson()));
        setup.levelScore = {100, 100};
        Register(setup);
        Load();
        world.CreateObject("Pause Key")->AddComponent<game::PauseKey>();
        StepGameSeconds(0.2);
        saved_ = engine::vehicle::ControlSettings::Shared().keys;
    }
    void TearDown() override {
        engine::vehicle::ControlSettings::Shared().keys = saved_;
        GameSceneFixture::TearDown();
    }
    void Tap(Key key) {
        world.input.QueueKey(key, true);
        world.Step(kFrame);
        world.input.QueueKey(key, false);
        world.Step(kFrame);
    }
    bool Paused() const { return gm().pausePage->ActiveSelf() && world.time.TimeScale() == 0; }
    engine::vehicle::KeyBindings saved_;
};

TEST_F(PauseKeyTest, PAndPauseToggleThePausePage) {
    for (Key key : {Key::P, Key::Pause}) {
        SCOPED_TRACE(engine::KeyName(key));
        Tap(key);
        EXPECT_TRUE(Paused());
        Tap(key);
        EXPECT_FALSE(Paused());
        EXPECT_EQ(world.time.TimeScale(), 1);
    }
    Tap(Key::O);
    EXPECT_FALSE(Paused()) << "another key does nothing";
}

TEST_F(PauseKeyTest, PagesOverTheRunKeepTheirKeys) {
    for (auto page : {&game::GameManager::helpPopup, &game::GameManager::retryPage}) {
        (gm().*page)->SetActive(true);
        Tap(Key::Pause);
        EXPECT_FALSE(gm().pausePage->ActiveSelf());
        (gm().*page)->SetActive(false);
    }
    world.SendTriggerEnter(car(), {.other = LevelObject("Finish")});
    StepGameSeconds(1.2);
    Tap(Key::P);
    EXPECT_FALSE(gm().pausePage->ActiveSelf()) << "not over the complete page";
}

TEST_F(PauseKeyTest, PGivesWayToADrivingBinding) {
    engine::vehicle::ControlSettings::Shared().keys.Bind(engine::vehicle::DriveAction::Handbrake, 1, Key::P);
    Tap(Key::P);
    EXPECT_FALSE(Paused());
    Tap(Key::Pause);
    EXPECT_TRUE(Paused()) << "the Pause key still pauses";
}

}  // namespace
}  // namespace testing_support

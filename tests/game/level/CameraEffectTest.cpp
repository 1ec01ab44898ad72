// Effect camera volumes on the manual clock: the level's cameras played one after the other at time
// scale 0.3 for 2 s of game time each, the end handing the controls back, and passes that find no
// camera to play.
#include "game/level/CameraEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"
#include "game/level/LevelData.h"
#include "game/scenes/GameSystems.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using game::CameraEffect;
using game::GameManager;
using game::LevelData;

constexpr double kDt = 0.01;

class CameraEffectTest : public testing_support::WorldFixture {
protected:
    GameManager* gm = nullptr;
    GameObject* controls = nullptr;
    GameObject* car = nullptr;
    std::vector<GameObject*> cams;  // null where the level has an empty slot

    void SetUp() override {
        game::AddGameSystems(world, {.audioDevice = false});
        game::LevelSelection::levelNumber = 2;
    }
    // A run controller, a level whose effect cameras are `camSlots` (false: an empty slot) and the
    // player car.
    void MakeLevel(const std::vector<bool>& camSlots) {
        world.Build([&] {
            controls = world.CreateObject("Controls");
            gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
            gm->controlls = controls;
            GameObject* level = world.CreateObject("Level");
            auto* data = level->AddComponent<LevelData>();
            for (size_t i = 0; i < camSlots.size(); ++i) {
                GameObject* cam = camSlots[i] ? world.CreateObject("EffectCam" + std::to_string(i), level) : nullptr;
                cams.push_back(cam);
                data->effectCams.emplace_back(cam);
            }
            car = world.CreateObject("Car");
            car->SetTag("Player");
        });
        StepFrames(2, kDt);          // the level hides its cameras on its first frame
        controls->SetActive(false);  // as during a countdown: the effect's end must show them
    }
    CameraEffect* MakeVolume(int triggerValue) {
        CameraEffect* v = nullptr;
        world.Build([&] {
            v = world.CreateObject("EffectVolume")->AddComponent<CameraEffect>();
            v->triggerValue = triggerValue;
        });
        world.Step(kDt);
        return v;
    }
    void Pass(CameraEffect* volume, GameObject* other) {
        world.SendTriggerEnter(volume->gameObject(), engine::Contact{.other = other});
    }
    bool Shown(size_t cam) const { return cams[cam] && cams[cam]->ActiveSelf(); }
    // Real seconds until the time scale is back at 1.
    double RealSecondsUntilNormalSpeed() {
        const double start = world.time.UnscaledNow();
        while (world.time.TimeScale() != 1 && world.time.UnscaledNow() < start + 30) world.Step(kDt);
        return world.time.UnscaledNow() - start;
    }
};

TEST_F(CameraEffectTest, TwoCamerasPlayOneAfterTheOtherInSlowMotion) {
    MakeLevel({true, true});
    CameraEffect* first = MakeVolume(0);
    CameraEffect* second = MakeVolume(1);
    ASSERT_FALSE(Shown(0));
    ASSERT_FALSE(Shown(1));

    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Pass(i == 0 ? first : second, car);
        EXPECT_TRUE(Shown(i));
        EXPECT_FALSE(Shown(1 - i));
        EXPECT_FLOAT_EQ(world.time.TimeScale(), 0.3f);
        const double gameStart = world.time.Now();
        // 2 s of game time at 0.3 take 6.67 s of real time.
        EXPECT_NEAR(RealSecondsUntilNormalSpeed(), 2 / 0.3, 2 * kDt);
        EXPECT_NEAR(world.time.Now() - gameStart, 2, 2 * kDt);
        EXPECT_FALSE(Shown(i));
        EXPECT_TRUE(controls->ActiveSelf());  // the end hands the controls back
        controls->SetActive(false);
        StepFrames(10, kDt);
    }
    EXPECT_EQ(first->triggerValue, 1);
    EXPECT_EQ(second->triggerValue, 2);
}

TEST_F(CameraEffectTest, AVolumeAtTheLastCameraPlaysItOnceThenNothing) {
    MakeLevel({true, true});
    CameraEffect* volume = MakeVolume(1);
    Pass(volume, car);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_NEAR(RealSecondsUntilNormalSpeed(), 2 / 0.3, 2 * kDt);
    EXPECT_FALSE(Shown(1));

    Pass(volume, car);  // every camera of the list has played
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1);
    EXPECT_FALSE(volume->IsInvoking("DisableEffectCam"));
}

TEST_F(CameraEffectTest, OnlyThePlayerCarSetsItOff) {
    MakeLevel({true});
    CameraEffect* volume = MakeVolume(0);
    GameObject* bird = world.CreateObject("Bird");
    bird->SetTag("birdpath");
    Pass(volume, bird);
    EXPECT_FALSE(Shown(0));
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1);
    EXPECT_EQ(volume->triggerValue, 0);
}

TEST_F(CameraEffectTest, ASecondPassDuringTheEffectEndsTwiceWithoutReachingPastTheList) {
    MakeLevel({true});
    CameraEffect* volume = MakeVolume(0);
    Pass(volume, car);
    StepSeconds(1, kDt);
    Pass(volume, car);  // camera 0 again, with an end of its own
    EXPECT_NEAR(RealSecondsUntilNormalSpeed(), 2 / 0.3 - 1, 2 * kDt);
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(volume->triggerValue, 1);
    StepSeconds(2, kDt);  // the second end finds no camera at index 1
    EXPECT_EQ(volume->triggerValue, 2);
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1);
}

TEST_F(CameraEffectTest, AnEmptySlotIsUsedUpAndTheNextPassPlaysTheNextCamera) {
    MakeLevel({false, true});
    CameraEffect* volume = MakeVolume(0);
    Pass(volume, car);
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1);
    EXPECT_EQ(volume->triggerValue, 1);
    Pass(volume, car);
    EXPECT_TRUE(Shown(1));
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 0.3f);
}

}  // namespace

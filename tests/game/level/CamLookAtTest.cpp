// The look-at camera of effect shots: idle until the run has a car, then turned towards it.
#include "game/level/CamLookAt.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Places a camera and a game manager in one world and steps it a frame at a time, first without a
// car and then with one at several positions. SetUp adds the game systems and picks the level
// before the manager is created.
class CamLookAtTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        game::AddGameSystems(world, {.audioDevice = false});
        game::LevelSelection::levelNumber = 2;
    }
};

TEST_F(CamLookAtTest, TurnsTowardsTheRunsCarOnceThereIsOne) {
    game::GameManager* gm = nullptr;
    GameObject* cam = nullptr;
    world.Build([&] {
        gm = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
        cam = world.CreateObject("EffectCam");
        cam->transform.SetPosition({0, 10, 0});
        // A yaw that none of the later car positions calls for, so an unwanted turn would be
        // noticed.
        cam->transform.SetEulerAngles({0, 45, 0});
        cam->AddComponent<game::CamLookAt>();
    });
    world.Step(testing_support::kFrame);
    EXPECT_NEAR(cam->transform.EulerAngles().y, 45, 1e-3f);  // no car yet: left alone

    GameObject* car = world.CreateObject("Car");
    car->transform.SetPosition({0, 0, 10});
    gm->myCar = car;
    // The positions cover a car ahead and below, one level with the camera to its side, and one
    // behind it.
    for (const Vec3 p : {Vec3(0, 0, 10), Vec3(30, 10, 0), Vec3(-5, 2, -20)}) {
        car->transform.SetPosition(p);
        world.Step(testing_support::kFrame);
        const Vec3 toCar = glm::normalize(p - cam->transform.Position());
        // A dot product above 0.9999 allows an error of about 0.8 degrees.
        EXPECT_GT(glm::dot(cam->transform.Forward(), toCar), 0.9999f);
        EXPECT_GE(cam->transform.Up().y, 0);  // world up stays up
    }
}

}  // namespace

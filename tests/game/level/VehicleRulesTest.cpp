// The car's rules on the manual clock: finish and fail exclude each other, stars, the crash prompt,
// effect cameras and the get-down checker.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Prefs.h"
#include "game/level/LevelFail.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/UIController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHandler.h"
#include "game/level/PlayerScript.h"
#include "game/level/VehicleGetDownChecker.h"

namespace testing_support {
namespace {

using engine::GameObject;
using engine::Vec3;

// Fixture for the level 2 tests. SetUp only selects the level, so each test calls Play first to
// build and load the scene before it uses the car. Events are then delivered by hand as trigger
// messages, so the outcomes depend on the rules and the clock and not on driving the car to a
// volume.
class VehicleRulesTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The level number counts from 1 while the levels list counts from 0, so the tests reach
        // this level as levels[1]. It is set before Play loads the scene.
        game::LevelSelection::levelNumber = 2;
    }
    // Level 2 of the scene is `extra` over the simple level.
    void Play(const std::string& extra = "") {
        // Only the second level takes the extra JSON. Its score of 200 differs from the first
        // level's 100, so a reward paid for the wrong level would show.
        GameSceneSetup setup;
        setup.levels = {ParseLevel(SimpleLevelJson()), ParseLevel(SimpleLevelJson(extra), "level2.json")};
        setup.levelScore = {100, 200};
        Register(setup);
        Load();
        StepGameSeconds(0.2);
        // An ASSERT macro returns from the function it stands in, which is why this helper and
        // Touch return void.
        ASSERT_TRUE(gm().myCar);
    }
    // Delivers the trigger to the car, with the named object as the other party. The car is not
    // moved, so a volume far down the road can be touched from the start position.
    void Touch(const char* name) {
        GameObject* other = LevelObject(name);
        ASSERT_NE(other, nullptr) << name;
        world.SendTriggerEnter(car(), {.other = other});
    }
    engine::physics::Rigidbody& body() { return *car().GetComponent<engine::physics::Rigidbody>(); }
};

TEST_F(VehicleRulesTest, FailVolumeFailsTheRunAndShowsTheFailPageASecondLater) {
    Play();
    Touch("Fail Volume");
    EXPECT_TRUE(gm().isLevelFail);
    EXPECT_EQ(EffectsPlaying(4), 1) << "fail sound at once";
    // 0.95 s and then 0.1 s more put the two checks at 0.95 s and 1.05 s, one on each side of the
    // one second delay.
    StepGameSeconds(0.95);
    EXPECT_FALSE(gm().levelFailpage->ActiveSelf());
    StepGameSeconds(0.1);
    EXPECT_TRUE(gm().levelFailpage->ActiveSelf());
    EXPECT_EQ(Text(gm().levelFailpage->GetComponent<game::LevelFail>()->levelScoreText), "0");
}

TEST_F(VehicleRulesTest, FinishThenFailPlaysTheFailSoundButNeverShowsTheFailPage) {
    Play();
    Touch("Finish");
    EXPECT_EQ(EffectsPlaying(5), 1) << "finish sound";
    StepGameSeconds(0.5);
    Touch("Fail Volume");
    EXPECT_EQ(EffectsPlaying(4), 1) << "the fail sound plays even after the finish";
    EXPECT_FALSE(gm().isLevelFail);
    // Together with the 0.5 s above this reaches 3.5 s after the finish and 3 s after the fail
    // volume, well past the one second after which a fail page would have opened.
    StepGameSeconds(3);
    EXPECT_TRUE(gm().levelCompletePage->ActiveSelf());
    EXPECT_FALSE(gm().levelFailpage->ActiveSelf());
}

TEST_F(VehicleRulesTest, FailThenFinishShowsNoCompletePage) {
    Play();
    Touch("Fail Volume");
    StepGameSeconds(0.5);
    Touch("Finish");
    // The run was already failed when the finish was touched, so the later event is dropped whole:
    // no sound, no flag and no page.
    EXPECT_EQ(EffectsPlaying(5), 0) << "no finish sound";
    EXPECT_FALSE(gm().isLevelComplete);
    StepGameSeconds(3);
    EXPECT_FALSE(gm().levelCompletePage->ActiveSelf());
    EXPECT_TRUE(gm().levelFailpage->ActiveSelf());
    EXPECT_EQ(engine::store::Prefs::GetInt("totalCoins"), 0) << "a failure pays nothing";
}

TEST_F(VehicleRulesTest, CrashIntoASolidFailFreezesTheCarAndTheRetryPromptPutsItBack) {
    Play();
    // A wall tagged "Fail" right ahead of the start, and the car thrown at it.
    GameObject* level = game::LevelHandler::instance->levels[1].Get();
    GameObject* wall = nullptr;
    world.Build([&] {
        wall = world.CreateObject("Wall", level);
        wall->SetTag("Fail");
        // With its size of 12 by 3 by 1 the wall covers heights 10 to 13 and its near face is at z
        // = 11.5. This is a solid collider, so the crash comes from real physics steps and not
        // from a trigger message.
        wall->transform.SetPosition({0, 11.5f, 12});
        wall->AddComponent<engine::physics::BoxCollider>()->size = Vec3(12, 3, 1);
    });
    body().SetVelocity({0, 0, 15});
    // Stops on the frame that opens the prompt. The limit of 120 frames ends the loop if the car
    // never hits, and the assertion after it then reports the miss.
    for (int i = 0; i < 120 && !gm().retryPage->ActiveSelf(); ++i) world.Step(kFrame);
    ASSERT_TRUE(gm().retryPage->ActiveSelf()) << "the crash shows the retry prompt";
    EXPECT_TRUE(body().IsKinematic()) << "the car is frozen";
    EXPECT_FALSE(gm().isLevelFail) << "a crash does not fail the run";
    EXPECT_EQ(EffectsPlaying(4), 0) << "and plays no sound";
    // The velocity set before the crash would carry the car on if it were still simulated, so an
    // unchanged position one second later proves the freeze.
    const Vec3 frozen = car().transform.Position();
    StepGameSeconds(1);
    EXPECT_NEAR(glm::distance(car().transform.Position(), frozen), 0, 1e-3);

    // The reset has to undo everything the crash did: close the prompt, hand the body back to
    // physics, and put the car at the start without its old speed.
    gm().CarReset();
    EXPECT_FALSE(gm().retryPage->ActiveSelf());
    EXPECT_FALSE(body().IsKinematic());
    const Vec3 start = game::LevelData::_instance->startPos->transform.Position();
    EXPECT_NEAR(glm::distance(car().transform.Position(), start), 0, 1e-3);
    EXPECT_NEAR(glm::length(body().Velocity()), 0, 1e-4);
    // One simulated frame shows what the released body does next. Gravity and contacts may add a
    // little speed, so the bound is 1 and not zero.
    world.Step(kFrame);
    EXPECT_LT(glm::length(body().Velocity()), 1.0f) << "standing, not flying off";
}

TEST_F(VehicleRulesTest, StarsCountAndTheEffectFollowsTheLastOne) {
    Play(R"("stars": [[0, 11, 20], [0, 11, 30]])");
    // Built by a lambda that is called on the spot. It looks only at direct children of the level
    // and keeps their order, which the test relies on for stars[0] being at z = 20 and stars[1] at
    // z = 30.
    auto stars = [&] {
        std::vector<GameObject*> out;
        for (engine::Transform* t : game::LevelHandler::instance->levels[1]->transform.Children())
            if (t->gameObject().CompareTag("Star")) out.push_back(&t->gameObject());
        return out;
    }();
    ASSERT_EQ(stars.size(), 2u);
    GameObject& effect = *game::LevelHandler::instance->starCollectEffect;
    world.SendTriggerEnter(car(), {.other = stars[0]});
    StepGameSeconds(0.5);
    world.SendTriggerEnter(car(), {.other = stars[1]});
    EXPECT_EQ(player().starCollected, 2);
    EXPECT_FALSE(stars[0]->ActiveSelf());
    EXPECT_TRUE(effect.ActiveSelf());
    // The second star is at z = 30, and 30 - 2 = 28. An effect still at the first star would be at
    // 18.
    EXPECT_NEAR(effect.transform.Position().z, 28, 1e-3) << "at the second star, 2 m back";
    // 0.5 + 0.55 = 1.05 s after the first star but only 0.55 s after the second, so the second
    // pick-up does not extend the time the effect stays visible.
    StepGameSeconds(0.55);
    EXPECT_FALSE(effect.ActiveSelf()) << "hidden 1 s after the first pick-up";
}

TEST_F(VehicleRulesTest, EffectCamerasPlayInTurnInSlowMotion) {
    Play(R"("effectCams": [{"position": [10, 14, 40]}, null, {"position": [10, 14, 80]}],
            "triggers": [{"name": "Finish", "tag": "Finish", "size": [12, 3, 2], "position": [0, 11.5, 150]},
                         {"name": "Fail Volume", "tag": "Fail", "size": [300, 4, 400], "position": [0, 2, 90]},
                         {"name": "Effect", "tag": "AiCarTrigger", "size": [12, 4, 2], "position": [0, 12, 40]}])");
    auto& cams = game::LevelData::_instance->effectCams;
    ASSERT_EQ(cams.size(), 3u);
    EXPECT_FALSE(cams[0]->ActiveSelf()) << "the level hides its effect cameras";
    Touch("Effect");
    EXPECT_TRUE(cams[0]->ActiveSelf());
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 0.3f);
    // These seconds are scaled game time. At a scale of 0.3 the 2 s of a camera last about 6.7 s
    // of unscaled time.
    StepGameSeconds(1.9);
    EXPECT_TRUE(cams[0]->ActiveSelf());
    StepGameSeconds(0.2);
    EXPECT_FALSE(cams[0]->ActiveSelf()) << "2 s of game time";
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1);
    // For a camera that plays, the index has moved on by the time its end is reached. An empty
    // slot has no end to wait for, so the next touch moves it on at once.
    EXPECT_EQ(player().triggerValue, 1);

    Touch("Effect");  // the empty slot: nothing plays, the slot is used up
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1);
    EXPECT_EQ(player().triggerValue, 2);
    Touch("Effect");
    EXPECT_TRUE(cams[2]->ActiveSelf());
    Touch("Effect");  // a second trigger while camera 2 plays: two ends are pending
    // Each pending end adds one, taking triggerValue from 2 to 3 to 4. The list has three slots,
    // so both 3 and 4 lie outside it.
    StepGameSeconds(2.1);
    EXPECT_FALSE(cams[2]->ActiveSelf());
    EXPECT_EQ(player().triggerValue, 4) << "the second end reads past the list safely";
    Touch("Effect");
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1) << "every camera has played";
}

// A camera-effect volume of the level file plays the camera its triggerValue names, in slow motion.
TEST_F(VehicleRulesTest, ACameraEffectVolumePlaysItsCamera) {
    Play(R"("effectCams": [{"position": [10, 14, 40]}, {"position": [10, 14, 80], "lookAtCar": true}],
            "cameraEffects": [{"size": [12, 4, 2], "position": [0, 12, 80], "triggerValue": 1}])");
    auto& cams = game::LevelData::_instance->effectCams;
    GameObject* volume = LevelObject("Camera Effect");
    ASSERT_NE(volume, nullptr);
    // The volume receives this message and the car is the other party, the reverse of Touch. The
    // volume's value 1 selects cams[1] directly, so camera 0 is passed over.
    world.SendTriggerEnter(*volume, {.other = &car()});
    EXPECT_FALSE(cams[0]->ActiveSelf());
    EXPECT_TRUE(cams[1]->ActiveSelf());
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 0.3f);
    StepGameSeconds(2.1);
    EXPECT_FALSE(cams[1]->ActiveSelf());
    EXPECT_FLOAT_EQ(world.time.TimeScale(), 1);
}

TEST_F(VehicleRulesTest, ParkStopsTheCarWhereItStands) {
    Play(R"("triggers": [{"name": "Finish", "tag": "Finish", "size": [12, 3, 2], "position": [0, 11.5, 150]},
                         {"name": "Park", "tag": "Park", "size": [12, 3, 6], "position": [0, 11.5, 140]}])");
    Touch("Park");
    // Kinematic is the same freeze the crash uses, but here no prompt is expected and the run
    // stays open.
    EXPECT_TRUE(body().IsKinematic());
    EXPECT_FALSE(gm().isLevelComplete) << "parking alone ends nothing";
}

TEST_F(VehicleRulesTest, GetDownLevelCompletesByCount) {
    Play(R"("gameType": "getDownVehicles",
            "getDownVehicles": [{"size": [2, 1.4, 4], "position": [-3, 11, 40]}, {"size": [2, 1.4, 4], "position": [0, 11, 40]},
                                {"size": [2, 1.4, 4], "position": [3, 11, 40]}],
            "getDownChecker": {"size": [40, 4, 40], "position": [0, 2, 60]})");
    game::UIController* ui = game::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    // The opening text has two spaces before the colon and the later ones have one. Both are
    // compared exactly.
    EXPECT_EQ(ui->getDownTxt->GetText(), "Target  :   3");
    EXPECT_TRUE(gm().getDownVehicleUI->ActiveSelf());
    GameObject* checker = LevelObject("Get Down Checker");
    ASSERT_NE(checker, nullptr);
    auto& vehicles = game::LevelData::_instance->getDownVehicles;
    const char* texts[] = {"Target :   2", "Target :   1", "Target :   0"};
    for (int i = 0; i < 3; ++i) {
        // Checked before each vehicle, so the page must stay closed while 3, 2 and 1 targets
        // remain and open only on the last.
        EXPECT_FALSE(gm().levelCompletePage->ActiveSelf());
        world.SendTriggerEnter(*checker, {.other = vehicles[i].Get()});
        EXPECT_EQ(ui->getDownTxt->GetText(), texts[i]);
    }
    EXPECT_TRUE(gm().levelCompletePage->ActiveSelf()) << "at once, without the finish";
    // The page opens here without the flag that a finish sets, so code that waits for
    // isLevelComplete does not see this ending.
    EXPECT_FALSE(gm().isLevelComplete);
    EXPECT_EQ(EffectsPlaying(5), 0) << "no finish sound";
    EXPECT_EQ(engine::store::Prefs::GetInt("totalCoins"), 200) << "level 2's reward";
    // The count is already zero; a car counted by mistake would change the text.
    world.SendTriggerEnter(*checker, {.other = &car()});
    EXPECT_EQ(ui->getDownTxt->GetText(), "Target :   0") << "only target vehicles count";
}

TEST_F(VehicleRulesTest, AnOrdinaryLevelHidesTheGetDownPanel) {
    Play();
    EXPECT_FALSE(gm().getDownVehicleUI->ActiveSelf());
}

TEST_F(VehicleRulesTest, InTheAirTheCarIsHeldOnceItsNoseIsLevelUnlessTheLevelSaysNot) {
    // Play loads the scene again for each value, so the second pass does not inherit the first
    // pass's spin or pose.
    for (bool jumpStatic : {false, true}) {
        SCOPED_TRACE(jumpStatic);
        Play(jumpStatic ? R"("isJumpStatic": true)" : "");
        // High above the deck, nose level, spinning: the probe finds no ground.
        car().transform.SetPositionAndRotation({0, 60, 0}, engine::math::FromEuler({5, 0, 0}));
        body().SetAngularVelocity({0, 0, 2});
        world.Step(kFrame);
        // The spin starts at 2. One step must bring it almost to zero when the car is held, and
        // leave most of it when the level turns holding off; the gap between 0.05 and 0.5 leaves
        // room for damping.
        const float spin = glm::length(body().AngularVelocity());
        if (jumpStatic) EXPECT_GT(spin, 0.5f);
        else EXPECT_LT(spin, 0.05f);
        // Nose up (pitch just under 360): left alone.
        car().transform.SetPositionAndRotation({0, 60, 0}, engine::math::FromEuler({-20, 0, 0}));
        // The spin is set again because the hold may just have removed it. A pitch of -20 reads as
        // 340, which must not pass for a level nose in either kind of level.
        body().SetAngularVelocity({0, 0, 2});
        world.Step(kFrame);
        EXPECT_GT(glm::length(body().AngularVelocity()), 0.5f);
    }
}

}  // namespace
}  // namespace testing_support

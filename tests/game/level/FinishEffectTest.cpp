// The finish line's effects: hidden until the finish, then all shown at once.
#include "game/level/FinishEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;

class FinishEffectTest : public testing_support::WorldFixture {};

TEST_F(FinishEffectTest, TheFinishShowsEveryEffectAtOnce) {
    game::FinishEffect* finish = nullptr;
    // Holds the three real objects but not the null slot added below, so the loops at the end can
    // call ActiveSelf without a null check.
    std::vector<GameObject*> effects;
    world.Build([&] {
        GameObject* line = world.CreateObject("FinishLine");
        finish = line->AddComponent<game::FinishEffect>();
        for (int i = 0; i < 3; ++i) {
            GameObject* e = world.CreateObject("Confetti", line);
            e->SetActive(false);
            effects.push_back(e);
            finish->effects.emplace_back(e);
        }
        finish->effects.emplace_back(nullptr);  // an empty slot is skipped
    });
    // No frame has been stepped yet, so building the scene alone must have set the static
    // instance.
    EXPECT_EQ(game::FinishEffect::instance.Get(), finish);
    // One frame without a finish: the effects must still be off after it, so only
    // ShowParticleEffect can have turned them on.
    world.Step(testing_support::kFrame);
    for (GameObject* e : effects) EXPECT_FALSE(e->ActiveSelf());
    finish->ShowParticleEffect();
    for (GameObject* e : effects) EXPECT_TRUE(e->ActiveSelf());
}

}  // namespace

/*
 * Checks how an emitter starts, ages and drops its particles as its object is switched on and off
 * and the world's clock runs. The tests prepare an inactive emitter, activate it, step the world
 * where time matters, and read Particles. Settings are changed before activation because the burst
 * fires inside SetActive.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"

using engine::Vec3;
using engine::render::ParticleEmitter;

namespace {

class ParticleEmitterTest : public RenderFixture {
protected:
    // Deactivating comes last, so the emitter is empty when returned, whatever it did while its
    // object was still active.
    ParticleEmitter* MakeInactive(Vec3 at) {
        engine::GameObject* o = world.CreateObject("Effect");
        o->transform.SetPosition(at);
        auto* e = o->AddComponent<ParticleEmitter>();
        e->burstCount = 40;
        e->lifetime = {0.5f, 1.0f};
        o->SetActive(false);
        return e;
    }
};

TEST_F(ParticleEmitterTest, BurstsWhenItsObjectIsActivated) {
    ParticleEmitter* e = MakeInactive({3, 4, 5});
    StepFrames(2);
    EXPECT_TRUE(e->Particles().empty());
    e->gameObject().SetActive(true);
    // No frame is stepped after activation, so the burst has to happen within SetActive.
    ASSERT_EQ(e->Particles().size(), 40u);
    for (const auto& p : e->Particles()) EXPECT_EQ(p.position, Vec3(3, 4, 5));
}

TEST_F(ParticleEmitterTest, ParticlesRiseThenFallAndAreGoneAfterTheirLifetime) {
    ParticleEmitter* e = MakeInactive({0, 0, 0});
    e->gameObject().SetActive(true);
    // The shortest lifetime is 0.5 s, so all the particles are still alive at 0.1 s.
    StepFrames(6);  // 0.1 s
    float meanY = 0;
    for (const auto& p : e->Particles()) meanY += p.position.y / static_cast<float>(e->Particles().size());
    EXPECT_GT(meanY, 0.2f) << "fired upwards in a cone around the object's up";
    // Brings the total to 1.15 s, past the longest lifetime of 1 s.
    StepSeconds(1.05);
    EXPECT_TRUE(e->Particles().empty());
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(ParticleEmitterTest, FrozenWithTheGameClock) {
    ParticleEmitter* e = MakeInactive({0, 0, 0});
    e->gameObject().SetActive(true);
    world.SetTimeScale(0);
    // Twice the longest lifetime: if any time got through, particles would age or vanish.
    StepSeconds(2);
    EXPECT_EQ(e->Particles().size(), 40u);
    EXPECT_EQ(e->Particles()[0].age, 0.0f);
}

TEST_F(ParticleEmitterTest, HidingClearsAndShowingAgainFiresAFreshBurst) {
    ParticleEmitter* e = MakeInactive({0, 0, 0});
    e->gameObject().SetActive(true);
    StepFrames(10);
    e->gameObject().SetActive(false);
    EXPECT_TRUE(e->Particles().empty());
    e->gameObject().SetActive(true);
    ASSERT_EQ(e->Particles().size(), 40u);
    // The first burst had aged ten frames, so an age of zero proves these are new.
    EXPECT_EQ(e->Particles()[0].age, 0.0f);
}

TEST_F(ParticleEmitterTest, SameSeedSameBurst) {
    ParticleEmitter* a = MakeInactive({0, 0, 0});
    ParticleEmitter* b = MakeInactive({0, 0, 0});
    a->gameObject().SetActive(true);
    b->gameObject().SetActive(true);
    ASSERT_EQ(a->Particles().size(), b->Particles().size());
    for (size_t i = 0; i < a->Particles().size(); ++i)
        EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
}

TEST_F(ParticleEmitterTest, ContinuousEmissionAndTheCap) {
    ParticleEmitter* e = MakeInactive({0, 0, 0});
    e->burstCount = 0;
    e->emissionRate = 100;
    e->lifetime = {10, 10};
    e->maxParticles = 50;
    e->gameObject().SetActive(true);
    StepSeconds(0.2);
    // 100 per second for 0.2 s gives 20, with some room for rounding to whole frames.
    EXPECT_NEAR(static_cast<int>(e->Particles().size()), 20, 2);
    StepSeconds(1);
    // After 1.2 s the rate alone would have made 120. Lifetimes of 10 s rule out expiry, so only
    // the cap holds the number at 50.
    EXPECT_EQ(e->Particles().size(), 50u);
}

}  // namespace

/*
 * Keeps a list of particles that Play restarts with a burst and Simulate ages, moves and drops.
 * Enabling registers the emitter and plays it; disabling unregisters and clears it. Both the burst
 * and the steady emission spawn through Emit, which takes its random values from one seeded
 * generator, so the order of its draws decides how each particle turns out.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine::render {

float ParticleEmitter::Random() {
    if (!rngSeeded_) {
        // Xorshift never leaves zero, so a zero seed becomes 1.
        rng_ = seed ? seed : 1u;
        rngSeeded_ = true;
    }
    // xorshift32: tiny, and the same sequence on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the largest result stays just below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::OnEnable() {
    RenderRegistry::Of(world()).Add(this);
    Play();
}

void ParticleEmitter::OnDisable() {
    if (auto* r = RenderRegistry::Find(world())) r->Remove(this);
    Clear();
}

// The generator is not reseeded, so a replay continues the sequence and its burst differs from the
// last.
void ParticleEmitter::Play() {
    particles_.clear();
    emitDebt_ = 0;
    emitting_ = emissionRate > 0;
    Emit(burstCount);
}

void ParticleEmitter::Clear() {
    particles_.clear();
    emitting_ = false;
    emitDebt_ = 0;
}

void ParticleEmitter::Emit(int count) {
    const Transform& t = transform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // Particles over the cap are dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // Uniform direction inside the cone around local +Y.
        const float cosTheta = 1.0f - Random() * (1.0f - std::cos(cone));
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random() * 2.0f * std::numbers::pi_v<float>;
        const Vec3 dir{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        p.position = origin;
        p.velocity = rotation * dir * Random(speed);
        p.lifetime = std::max(Random(lifetime), 0.05f);
        p.size = Random(size);
        p.angle = Random() * 360.0f;
        p.spin = (Random() * 2.0f - 1.0f) * maxSpin;
        p.color = colors.empty() ? Vec4(1)
                                 : colors[std::min(colors.size() - 1,
                                                   static_cast<size_t>(Random() * static_cast<float>(colors.size())))];
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    if (emitting_) {
        // The fraction carries over between steps: at 30 per second and a dt of 0.05 the debt is
        // 1.5, so one particle is emitted and 0.5 waits.
        emitDebt_ += emissionRate * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    // Clamped so that a long step stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::Update() { Simulate(world().time.DeltaTime()); }

}  // namespace engine::render

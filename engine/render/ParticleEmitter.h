#pragma once
// A small burst effect (confetti, sparkles) that fires each time its object is activated: the finish
// celebration, a star pickup. Particles live in world space, fall under gravity, slow by drag, spin and
// fade; the renderer draws them as camera-facing cards. Simulated on game time in Update.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Vec4 color{1};
    float size = 0.2f;
    float age = 0;
    float lifetime = 1;
    float angle = 0;  // degrees, in the view plane
    float spin = 0;   // degrees per second
};

enum class ParticleShape { Confetti, Sparkle };

class ParticleEmitter : public Component {
public:
    int burstCount = 80;        // particles fired on activation
    float emissionRate = 0;     // further particles per second while active (0: burst only)
    Vec2 lifetime{1.4f, 2.4f};  // seconds, min..max
    Vec2 speed{5.0f, 11.0f};    // metres per second, min..max
    float coneAngle = 35.0f;    // degrees around the object's up axis
    float gravity = 6.0f;       // metres per second squared, downwards
    float drag = 1.4f;          // velocity lost per second, as a fraction
    Vec2 size{0.14f, 0.28f};    // metres, min..max
    float maxSpin = 540.0f;     // degrees per second
    ParticleShape shape = ParticleShape::Confetti;
    std::vector<Vec4> colors{{1.00f, 0.27f, 0.33f, 1}, {1.00f, 0.80f, 0.15f, 1}, {0.25f, 0.80f, 0.35f, 1},
                             {0.20f, 0.60f, 1.00f, 1}, {0.85f, 0.35f, 0.95f, 1}, {1, 1, 1, 1}};
    uint32_t seed = 12345;
    int maxParticles = 1000;

    // Fires a burst now (also done on every activation).
    void Play();
    // Removes every particle and stops emitting until the next Play.
    void Clear();
    bool IsAlive() const { return !particles_.empty() || emitting_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Advances the particles by `dt` seconds (Update does this with the frame's game time).
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    float Random();  // [0, 1)
    float Random(Vec2 range) { return range.x + (range.y - range.x) * Random(); }

    std::vector<Particle> particles_;
    uint32_t rng_ = 0;
    bool rngSeeded_ = false;
    bool emitting_ = false;
    float emitDebt_ = 0;
};

}  // namespace engine::render

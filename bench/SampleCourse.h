#pragma once
// The render benchmarks' shared scenario: the 500-piece sample course with confetti, and a camera
// flying slowly along it so culling and the shadow square move as in play.
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "game/scenes/GameSystems.h"
#include "support/render/SampleScene.h"

class SampleCourse {
public:
    SampleCourse() {
        // The world the program sets up (no sound card, as in a headless run).
        game::AddGameSystems(world, {.audioDevice = false});
        world.Build(
            [&] { camera_ = engine::render::SampleScene::Build(world, {.trackPieces = 500, .confetti = true}); });
        start_ = camera_->transform.Position();
        effects_ = world.FindObjectsOfType<engine::render::ParticleEmitter>();
    }

    // Moves the camera on and, every two seconds, fires a fresh confetti burst as at a finish.
    void Advance() {
        if (frame_ % 120 == 0)
            for (auto* e : effects_) e->Play();
        camera_->transform.SetPosition(start_ + engine::Vec3(0, 0, static_cast<float>(frame_ % 600) * 0.1f));
        ++frame_;
    }

    engine::World world;

private:
    engine::GameObject* camera_ = nullptr;
    engine::Vec3 start_{0};
    std::vector<engine::render::ParticleEmitter*> effects_;
    int frame_ = 0;
};

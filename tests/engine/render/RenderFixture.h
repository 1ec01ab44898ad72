#pragma once
// A world in memory with the render systems a drawing world is set up with.
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "support/WorldFixture.h"

class RenderFixture : public testing_support::WorldFixture {
protected:
    RenderFixture() {
        world.AddSystem<engine::render::RenderSettings>();
        world.AddSystem<engine::render::RenderRegistry>();
    }
};

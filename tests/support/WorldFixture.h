#pragma once
// A world in memory on a manual clock: tests build objects, step frames or seconds, and look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "engine/core/World.h"

namespace testing_support {

inline constexpr double kFrame = 1.0 / 60.0;

class WorldFixture : public ::testing::Test {
protected:
    // Torn down before the test's own members, which the world's last moments may still use.
    std::unique_ptr<engine::World> worldOwner = std::make_unique<engine::World>();
    engine::World& world = *worldOwner;
    void TearDown() override { worldOwner.reset(); }

    void StepFrames(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // Whole frames of `dt` until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds, double dt = kFrame) {
        const double end = world.time.UnscaledNow() + seconds - 1e-9;
        while (world.time.UnscaledNow() < end) world.Step(dt);
    }
};

// Records every log line (level and text) while it lives, so a test can assert on what was logged.
class LogCapture {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    const std::vector<Line>& Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t CountAtLeast(spdlog::level::level_enum level) const;

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace testing_support

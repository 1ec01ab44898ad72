#pragma once
// The world's clock. Game (scaled) time advances by the unscaled frame time times the global time
// scale; physics and per-step moments run on a fixed step of game time.
#include <charconv>
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;
    // A frame longer than this (a stall, a debugger) counts as this long.
    static constexpr double kMaxFrameTime = 0.25;

    // Inside FixedUpdate this is the fixed step, as the physics sees it.
    float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : static_cast<float>(deltaTime_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    // Seconds since start: game time, and unscaled (the real time of the run).
    double Now() const { return inFixedStep_ ? fixedTime_ : now_; }
    double UnscaledNow() const { return unscaledNow_; }
    float TimeScale() const { return timeScale_; }
    // Global; takes effect from the next frame. Negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
    uint64_t FrameCount() const { return frameCount_; }

    // A float duration as the decimal it was written as (0.2f gives 0.2, not 0.2000000030), so a due
    // time made from a float delay meets a clock summed from frames of the same decimals: a 0.2 s wait
    // on 0.01 s frames ends after 20 frames, not 21.
    static double Seconds(float seconds) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, seconds);
        double out = seconds;
        std::from_chars(text, written.ptr, out);
        return out;
    }
    bool InFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double now_ = 0;
    double unscaledNow_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine

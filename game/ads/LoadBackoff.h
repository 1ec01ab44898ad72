#pragma once
// How long a network stays blocked after a failed load: doubling from `firstSeconds` with each
// failure in a row, capped at `maxSeconds`, and drawn at random from the upper half of that so many
// devices that failed together do not all ask again in the same second. A load that fills starts
// the count afresh. (The networks' own guides ask for this in place of one failure blocking a
// network until the app restarts.)
#include <cstdint>
#include <random>

namespace game {

class LoadBackoff {
public:
    static constexpr float kFirstSeconds = 60;
    static constexpr float kMaxSeconds = 600;

    explicit LoadBackoff(uint32_t seed = 1, float firstSeconds = kFirstSeconds, float maxSeconds = kMaxSeconds);

    // One more failure in a row: the seconds to wait before asking again.
    float Failed();
    void Filled() { failures_ = 0; }
    int Failures() const { return failures_; }
    // The wait before jitter after `failures` failures in a row (at least 1).
    float Ceiling(int failures) const;

private:
    float first_;
    float max_;
    int failures_ = 0;
    std::mt19937 random_;
};

}  // namespace game

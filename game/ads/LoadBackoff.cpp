#include "game/ads/LoadBackoff.h"

#include <algorithm>
#include <cmath>

namespace game {

LoadBackoff::LoadBackoff(uint32_t seed, float firstSeconds, float maxSeconds)
    : first_(firstSeconds), max_(maxSeconds), random_(seed) {}

float LoadBackoff::Ceiling(int failures) const {
    // Past 20 doublings every realistic cap is reached; the exponent stays small.
    const int doublings = std::clamp(failures - 1, 0, 20);
    return std::min(max_, first_ * std::ldexp(1.0f, doublings));
}

float LoadBackoff::Failed() {
    ++failures_;
    const float ceiling = Ceiling(failures_);
    return std::uniform_real_distribution<float>(ceiling / 2, ceiling)(random_);
}

}  // namespace game

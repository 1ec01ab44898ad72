#pragma once
// One level driven headless on the fixed 1/60 s frame, as the game builds it, with the car's rules on
// (the in-air hold) and a driver of the caller's choosing: how the level checker's autopilot and the
// novice driver are measured. The trial ends at the finish (or, on a get-down level, when the checker
// has counted every target vehicle), at the first "Fail" volume or solid "Fail" obstacle, when the
// car has stood still for a while, or at the time limit.
#include <functional>
#include <string>

#include "engine/vehicle/CarTuning.h"

namespace engine {
class GameObject;
}

namespace game {

struct LevelDesc;

struct LevelTrialResult {
    bool complete = false, failed = false, crashed = false, stuck = false;
    double seconds = 0;  // game seconds to the end of the trial
    int stars = 0;
    std::string why;  // where and how a run that did not finish ended
};

struct LevelTrialOptions {
    double timeLimit = 120;   // game seconds
    double stuckSeconds = 8;  // a car below 1 km/h this long has given up; 0: never
    // Puts a driver on the car (an Autopilot or one of its kinds), given the level's driving line.
    std::function<void(engine::GameObject& car, const LevelDesc& level)> driver;
};

LevelTrialResult DriveLevelTrial(const LevelDesc& level, const engine::vehicle::CarTuning& tuning,
                                 const LevelTrialOptions& options);

}  // namespace game

#pragma once
// Keeps the run's report fields (RunReport) up to date in a game scene: the level and the car being
// played, the outcome ("running", then "complete" or "fail", whichever the run reached first), the
// stars picked up, and the stored coins and unlocked level. A result page shown counts as its outcome
// too (a get-down level completes by its checker).
#include <optional>

#include "engine/core/Component.h"

namespace game {

class LevelRunReport : public engine::Component {
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Shown {
        int level, car;
        const char* outcome;
        int stars;
        bool pageShown;
        bool operator==(const Shown&) const = default;
    };
    const char* outcome_ = "running";
    std::optional<Shown> shown_;  // what the report holds now
};

}  // namespace game

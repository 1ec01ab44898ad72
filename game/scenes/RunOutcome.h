#pragma once
// Records how a run of the test track ended, on the car: "complete" when it entered a volume tagged
// "Finish", "fail" when it entered one tagged "Fail" first. The first of the two decides.
#include "engine/core/Component.h"

namespace game {

class RunOutcome : public engine::Component {
public:
    enum class State { Running, Complete, Fail };

    State Result() const { return state_; }
    bool IsComplete() const { return state_ == State::Complete; }
    bool IsFail() const { return state_ == State::Fail; }
    double EndTime() const { return endTime_; }  // game seconds at the deciding contact
    const char* ResultName() const;
    // Back to running, for another attempt from the start.
    void Reset() {
        state_ = State::Running;
        endTime_ = 0;
    }

protected:
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    State state_ = State::Running;
    double endTime_ = 0;
};

}  // namespace game

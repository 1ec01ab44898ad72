/*
 * Latches the first contact tagged as an end of the run, together with its game time, until Reset.
 */
#include "game/scenes/RunOutcome.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

const char* RunOutcome::ResultName() const {
    switch (state_) {
        case State::Complete: return "complete";
        case State::Fail: return "fail";
        default: return "running";
    }
}

void RunOutcome::OnTriggerEnter(const engine::Contact& contact) {
    if (state_ != State::Running || !contact.other) return;
    if (contact.other->CompareTag("Finish")) state_ = State::Complete;
    else if (contact.other->CompareTag("Fail")) state_ = State::Fail;
    else return;
    // Reached only when a tag has decided the run; other contacts return above and leave endTime_
    // alone.
    endTime_ = world().time.Now();
}

}  // namespace game

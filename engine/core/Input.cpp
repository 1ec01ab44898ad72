/*
 * Turns queued platform events into the state the game reads for one frame. BeginFrame first
 * clears the went-down and went-up flags and ages the touches, then replays the queue in arrival
 * order against the held state, setting a flag where an event changes it. Events queued after that
 * wait for the next call. Reset returns to a released state.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::QueueTouch(int id, Vec2 p, TouchPhase phase) {
    Event e{Event::Type::Touch, Key::Unknown, false, p, id};
    e.phase = phase;
    queue_.push_back(e);
}

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    pointerDown_ = pointerUp_ = false;
    padDown_.fill(false);
    // Touches that ended last frame are gone; the rest hold still until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Set before the replay, so a finger with no event this frame reads Stationary while one that
    // moved is overwritten below.
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

    for (const Event& e : queue_) {
        switch (e.type) {
            case Event::Type::Key: {
                const size_t i = Index(e.key);
                // Compared with held_, so a repeated down event raises no second press. A tap
                // queued within one frame sets both down_ and up_ and leaves held_ false.
                if (e.down && !held_[i]) down_[i] = true;
                if (!e.down && held_[i]) up_[i] = true;
                held_[i] = e.down;
                break;
            }
            case Event::Type::PointerMove:
                pointer_ = e.position;
                pointerPresent_ = true;
                break;
            case Event::Type::PointerButton:
                pointerPresent_ = true;
                if (e.down && !pointerHeld_) pointerDown_ = true;
                if (!e.down && pointerHeld_) pointerUp_ = true;
                pointerHeld_ = e.down;
                break;
            case Event::Type::Touch: {
                auto it =
                    std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.touchId; });
                if (it == touches_.end()) {
                    touches_.push_back({e.touchId, e.position, TouchPhase::Began});
                } else {
                    it->position = e.position;
                    // A touch that began this frame keeps Began even if it also moved.
                    if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended) it->phase = e.phase;
                }
                break;
            }
            case Event::Type::PadButton: {
                const size_t i = static_cast<size_t>(e.touchId);
                if (e.down && !padHeld_[i]) padDown_[i] = true;
                padHeld_[i] = e.down;
                break;
            }
            case Event::Type::PadAxis: {
                const auto axis = static_cast<PadAxis>(e.touchId);
                const bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
                // Triggers rest at 0 and sticks at the centre, so -0.2 becomes 0 on a trigger but
                // stays -0.2 on a stick.
                padAxes_[Index(axis)] = std::clamp(e.position.x, trigger ? 0.0f : -1.0f, 1.0f);
                break;
            }
        }
    }
    queue_.clear();
    // Where no mouse moves it (a phone, a touch-only script), the pointer is the first finger down.
    if (!touches_.empty()) pointer_ = touches_.front().position;
}

// Raises no up flags, so code waiting for a release won't see one. The pointer's position and
// presence are kept.
void Input::Reset() {
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
    pointerHeld_ = pointerDown_ = pointerUp_ = false;
    touches_.clear();
    padHeld_.fill(false);
    padDown_.fill(false);
    padAxes_.fill(0.0f);
    queue_.clear();
}

}  // namespace engine

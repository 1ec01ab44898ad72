#pragma once
// Keys, pointer and touches as the game reads them in a frame. The platform layer (or a test script)
// queues events between frames; BeginFrame applies them, so "went down this frame" is exact.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftCtrl, RightCtrl,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position{0};  // screen pixels, origin top-left
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    // The Android back key arrives as Escape.
    bool BackPressed() const { return GetKeyDown(Key::Escape); }

    // Mouse, or the first touch on a phone. Screen pixels, origin top-left.
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerDown() const { return pointerDown_; }
    bool PointerUp() const { return pointerUp_; }
    const std::vector<Touch>& Touches() const { return touches_; }

    // Event feed, applied at the next BeginFrame.
    void QueueKey(Key k, bool down) { queue_.push_back({Event::Type::Key, k, down, {}, 0}); }
    void QueuePointerMove(Vec2 p) { queue_.push_back({Event::Type::PointerMove, Key::Unknown, false, p, 0}); }
    void QueuePointerButton(bool down) {
        queue_.push_back({Event::Type::PointerButton, Key::Unknown, down, {}, 0});
    }
    void QueueTouch(int id, Vec2 p, TouchPhase phase);
    // Convenience for scripts: press and release within one frame.
    void QueueKeyTap(Key k) {
        QueueKey(k, true);
        QueueKey(k, false);
    }

    void BeginFrame();
    void Reset();  // everything released, queue dropped (focus loss)

private:
    struct Event {
        enum class Type { Key, PointerMove, PointerButton, Touch } type;
        Key key;
        bool down;
        Vec2 position;
        int touchId;
        TouchPhase phase = TouchPhase::Began;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }

    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    Vec2 pointer_{0};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    std::vector<Touch> touches_;
    std::vector<Event> queue_;
};

}  // namespace engine

#pragma once
// Keys, pointer and touches as the game reads them in a frame. The platform layer (or a test script)
// queues events between frames; BeginFrame applies them, so "went down this frame" is exact.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// clang-format off: keys in their keyboard groups
enum class Key : uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Pause,
    Count
};
// clang-format on

// A game controller's buttons and axes, named by their place on an Xbox-style pad.
enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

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

    // Mouse, or the first touch on a phone (its position follows the oldest finger down; the buttons
    // stay the mouse's). Screen pixels, origin top-left.
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerDown() const { return pointerDown_; }
    bool PointerUp() const { return pointerUp_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    // False until the first pointer event: headless runs and phones without a mouse have no pointer,
    // so nothing hovers at the window's corner.
    bool PointerPresent() const { return pointerPresent_; }

    // The first game controller. Sticks read -1..1 (x right, y down), triggers 0..1; no dead zone.
    bool GetPadButton(PadButton b) const { return padHeld_[Index(b)]; }
    bool GetPadButtonDown(PadButton b) const { return padDown_[Index(b)]; }
    float GetPadAxis(PadAxis a) const { return padAxes_[Index(a)]; }

    // Event feed, applied at the next BeginFrame.
    void QueueKey(Key k, bool down) { queue_.push_back({Event::Type::Key, k, down, {}, 0}); }
    void QueuePointerMove(Vec2 p) { queue_.push_back({Event::Type::PointerMove, Key::Unknown, false, p, 0}); }
    void QueuePointerButton(bool down) { queue_.push_back({Event::Type::PointerButton, Key::Unknown, down, {}, 0}); }
    void QueueTouch(int id, Vec2 p, TouchPhase phase);
    void QueuePadButton(PadButton b, bool down) {
        queue_.push_back({Event::Type::PadButton, Key::Unknown, down, {}, static_cast<int>(b)});
    }
    void QueuePadAxis(PadAxis a, float value) {
        queue_.push_back({Event::Type::PadAxis, Key::Unknown, false, {value, 0}, static_cast<int>(a)});
    }
    // Convenience for scripts: press and release within one frame.
    void QueueKeyTap(Key k) {
        QueueKey(k, true);
        QueueKey(k, false);
    }

    void BeginFrame();
    void Reset();  // everything released, sticks centred, queue dropped (focus loss)

private:
    struct Event {
        enum class Type { Key, PointerMove, PointerButton, Touch, PadButton, PadAxis } type;
        Key key;
        bool down;
        Vec2 position;  // x: a pad axis's value
        int touchId;    // or the pad button or axis
        TouchPhase phase = TouchPhase::Began;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static size_t Index(PadButton b) { return static_cast<size_t>(b); }
    static size_t Index(PadAxis a) { return static_cast<size_t>(a); }

    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    Vec2 pointer_{0};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    bool pointerPresent_ = false;
    std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld_{}, padDown_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes_{};
    std::vector<Touch> touches_;
    std::vector<Event> queue_;
};

}  // namespace engine

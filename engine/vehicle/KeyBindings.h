#pragma once
// Which keys drive the car: two keys per action, so letters and arrows can both steer. Binding a key
// to one action takes it from any other, so a key never does two things.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Input.h"

namespace engine::vehicle {

enum class DriveAction : uint8_t { Accelerate, Reverse, SteerLeft, SteerRight, Handbrake, Count };

struct KeyBindings {
    static constexpr int kSlots = 2;
    static constexpr size_t kActions = static_cast<size_t>(DriveAction::Count);

    // W/Up, S/Down, A/Left, D/Right, Space.
    static KeyBindings Defaults();

    Key Get(DriveAction action, int slot) const;
    // Key::Unknown empties the slot. A key bound elsewhere is taken from there. False for a bad slot.
    bool Bind(DriveAction action, int slot, Key key);
    bool Held(const Input& input, DriveAction action) const;
    // A key of the action went down this frame (even one let go again within it).
    bool Pressed(const Input& input, DriveAction action) const;

    std::array<std::array<Key, kSlots>, kActions> keys{};
};

}  // namespace engine::vehicle

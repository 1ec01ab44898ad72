#include "engine/vehicle/KeyBindings.h"

namespace engine::vehicle {

KeyBindings KeyBindings::Defaults() {
    KeyBindings b;
    b.keys = {{{Key::W, Key::Up},
               {Key::S, Key::Down},
               {Key::A, Key::Left},
               {Key::D, Key::Right},
               {Key::Space, Key::Unknown}}};
    return b;
}

Key KeyBindings::Get(DriveAction action, int slot) const {
    const auto a = static_cast<size_t>(action);
    if (a >= kActions || slot < 0 || slot >= kSlots) return Key::Unknown;
    return keys[a][static_cast<size_t>(slot)];
}

bool KeyBindings::Bind(DriveAction action, int slot, Key key) {
    const auto a = static_cast<size_t>(action);
    if (a >= kActions || slot < 0 || slot >= kSlots || key == Key::Count) return false;
    // Clears the key everywhere before writing it, so binding it again to its own slot still
    // works. Putting W in the first SteerLeft slot empties the first Accelerate slot and replaces
    // A.
    if (key != Key::Unknown)
        for (auto& row : keys)
            for (Key& k : row)
                if (k == key) k = Key::Unknown;
    keys[a][static_cast<size_t>(slot)] = key;
    return true;
}

bool KeyBindings::Held(const Input& input, DriveAction action) const {
    const auto a = static_cast<size_t>(action);
    if (a >= kActions) return false;
    for (Key k : keys[a])
        if (k != Key::Unknown && input.GetKey(k)) return true;
    return false;
}

bool KeyBindings::Pressed(const Input& input, DriveAction action) const {
    const auto a = static_cast<size_t>(action);
    if (a >= kActions) return false;
    for (Key k : keys[a])
        if (k != Key::Unknown && input.GetKeyDown(k)) return true;
    return false;
}

}  // namespace engine::vehicle

#include "engine/core/KeyNames.h"

#include <array>

namespace engine {
namespace {

// In the order of Key.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "",          "A",     "B",      "C",      "D",         "E",   "F",         "G",          "H",
    "I",         "J",     "K",      "L",      "M",         "N",   "O",         "P",          "Q",
    "R",         "S",     "T",      "U",      "V",         "W",   "X",         "Y",          "Z",
    "0",         "1",     "2",      "3",      "4",         "5",   "6",         "7",          "8",
    "9",         "Space", "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftCtrl",
    "RightCtrl", "Left",  "Right",  "Up",     "Down",      "F1",  "F2",        "F3",         "F4",
    "F5",        "F6",    "F7",     "F8",     "F9",        "F10", "F11",       "F12",        "Pause",
};

}  // namespace

// Key::Count equals the table's size, so the bounds check turns it, and values above it, into an
// empty name.
std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

// A linear, case-sensitive search: "5" finds Num5, but "Num5" and "space" give Unknown.
Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::Unknown;
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::Unknown;
}

}  // namespace engine

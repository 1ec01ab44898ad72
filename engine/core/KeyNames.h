#pragma once
// Keys by name, for settings that store a key and screens that show one: "W", "Up", "Space", "F5".
#include <string_view>

#include "engine/core/Input.h"

namespace engine {

// "" for Key::Unknown and Key::Count.
std::string_view KeyName(Key key);
// Exact names as KeyName gives them; Key::Unknown for anything else.
Key KeyFromName(std::string_view name);

}  // namespace engine

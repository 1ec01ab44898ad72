#pragma once
// Quitting the app, as a phone does it: a request. The caller goes on (the statements after it run, an
// analytics event it sends still reaches the log) and the frame loop ends after the current frame.
#include <string_view>

namespace engine {
class World;
}

namespace engine::platform {

// `who` names the caller in the log.
void RequestQuit(World& world, std::string_view who);

}  // namespace engine::platform

/*
 * Logs who asked, then passes the request to the World and returns.
 */
#include "engine/platform/Quit.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::platform {

void RequestQuit(World& world, std::string_view who) {
    log::Get("App").info("quit requested by {}", who);
    world.RequestQuit();
}

}  // namespace engine::platform

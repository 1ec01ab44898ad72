/*
 * Answers false for any package identifier, without looking anything up.
 */
#include "engine/platform/InstalledApps.h"

namespace engine::platform {

bool InstalledApps::IsInstalled(std::string_view /*packageId*/) { return false; }

}  // namespace engine::platform

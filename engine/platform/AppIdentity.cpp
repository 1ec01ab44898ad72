/*
 * Looks the names up in Settings at each call, so a later load shows through, and keeps the data
 * directory in one static.
 */
#include "engine/platform/AppIdentity.h"

#include "engine/platform/Settings.h"

namespace engine::platform {

namespace {
std::filesystem::path& Dir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::string AppIdentity::PackageId() { return Settings::String("app", "packageId"); }
std::string AppIdentity::DisplayName() { return Settings::String("app", "displayName"); }

// The reference is to that static, so a later SetDataDir changes what the caller sees.
const std::filesystem::path& AppIdentity::DataDir() { return Dir(); }
void AppIdentity::SetDataDir(std::filesystem::path dir) { Dir() = std::move(dir); }

}  // namespace engine::platform

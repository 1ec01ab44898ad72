#pragma once
// Who the app is and where it keeps its files: the package identifier and display name from the
// settings' "app" section, and the persistent data directory the program chose at start-up.
#include <filesystem>
#include <string>

namespace engine::platform {

class AppIdentity {
public:
    static std::string PackageId();
    static std::string DisplayName();

    // Empty until the program sets it; files written there survive restarts.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(std::filesystem::path dir);
};

}  // namespace engine::platform

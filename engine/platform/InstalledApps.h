#pragma once
// Whether another app is installed, by its package identifier. The desktop has no store apps: always false.
#include <string_view>

namespace engine::platform {

class InstalledApps {
public:
    static bool IsInstalled(std::string_view packageId);
};

}  // namespace engine::platform

#include "support/ContentDir.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace testing_support {

namespace {
std::optional<std::filesystem::path> FindUpwards(std::filesystem::path dir) {
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "content" / "levels.json")) return dir / "content";
        if (dir == dir.parent_path()) break;
    }
    return std::nullopt;
}
}  // namespace

std::string ContentDir() {
    if (auto found = FindUpwards(std::filesystem::current_path())) return found->string();
    // A benchmark started from elsewhere: its program lives in the checkout's build folder.
    std::error_code ec;
    if (auto found = FindUpwards(std::filesystem::read_symlink("/proc/self/exe", ec).parent_path()))
        return found->string();
    return "content";
}

}  // namespace testing_support

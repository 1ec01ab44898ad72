#include "support/ContentDir.h"

#include <filesystem>

namespace testing_support {

std::string ContentDir() {
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "content" / "levels.json")) return (dir / "content").string();
        if (dir == dir.parent_path()) break;
    }
    return "content";
}

}  // namespace testing_support

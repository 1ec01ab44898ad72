#include "app/ContentLocation.h"

#include <string_view>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string ContentDirFlag(int argc, const char* const* argv) {
    constexpr std::string_view kFlag = "--content-dir";
    std::string value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == kFlag && i + 1 < argc) value = argv[++i];
        else if (arg.starts_with(kFlag) && arg.size() > kFlag.size() && arg[kFlag.size()] == '=')
            value = std::string(arg.substr(kFlag.size() + 1));
    }
    return value;
}

std::vector<fs::path> ContentPlacesBeside(const fs::path& programDir) {
    return {(programDir / "../share/games/skyway-stunts").lexically_normal(),
            (programDir / "content").lexically_normal(), (programDir / "../content").lexically_normal()};
}

ContentSearch FindContent(const std::string& chosen, const fs::path& programDir) {
    ContentSearch search;
    search.tried = chosen.empty() ? ContentPlacesBeside(programDir) : std::vector<fs::path>{fs::path(chosen)};
    std::error_code ec;
    for (const auto& place : search.tried) {
        if (fs::is_regular_file(place / "levels.json", ec)) {
            search.found = place;
            break;
        }
    }
    return search;
}

std::string MissingContentMessage(const ContentSearch& search) {
    std::string places;
    for (size_t i = 0; i < search.tried.size(); ++i) {
        if (i > 0) places += i + 1 == search.tried.size() ? " or " : ", ";
        places += search.tried[i].string();
    }
    return "skyway-stunts: no game content (levels.json) in " + places +
           "; name its folder with --content-dir DIR or SKYWAY_CONTENT_DIR\n";
}

}  // namespace app

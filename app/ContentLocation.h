#pragma once
// Where the game's content (levels.json, levels/, cars.json, settings.json) is read from. Found
// relative to the program itself, so an installed copy and a build folder both work from any working
// directory; no path is fixed when the program is built.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ContentSearch {
    std::optional<std::filesystem::path> found;  // the first place that holds levels.json
    std::vector<std::filesystem::path> tried;    // every place looked at, in order
};

// The value of --content-dir in `argv` (either "--content-dir DIR" or "--content-dir=DIR"), read
// before the command line proper because the content's counts bound --level and --car; empty if absent.
std::string ContentDirFlag(int argc, const char* const* argv);

// The places relative to the program's folder: an install (prefix/games/ beside
// prefix/share/games/skyway-stunts), content/ beside the program, and a build folder in the checkout.
std::vector<std::filesystem::path> ContentPlacesBeside(const std::filesystem::path& programDir);

// `chosen` (the flag, else the SKYWAY_CONTENT_DIR variable) is the only place when it is not empty;
// otherwise the places beside the program.
ContentSearch FindContent(const std::string& chosen, const std::filesystem::path& programDir);

// One line for a search that found nothing, naming where it looked.
std::string MissingContentMessage(const ContentSearch& search);

}  // namespace app

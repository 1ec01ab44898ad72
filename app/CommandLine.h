#pragma once
// The program's flags. Parse() never exits: it says what the caller should do.
#include <array>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::optional<double> quitAfter;  // seconds of unscaled game clock
    std::filesystem::path dataDir;    // empty: the user's data directory
    std::filesystem::path reportFile;
    std::filesystem::path screenshotFile;
    std::filesystem::path recordFile;  // --record: the run's recording is written here
    std::filesystem::path replayFile;  // --replay: drive this recording and verify it
    std::filesystem::path ghostFile;   // --ghost: race this recording's ghost
    bool recordRuns = true;            // off only to measure what recording costs (no flag)
    std::optional<int> level;          // 1-based level to start directly
    std::optional<int> car;            // 0-based car index
    bool autopilot = false;
    bool deliverReminders = false;  // deliver the reminders that fell due, then exit
    std::optional<int> controls;    // driving scheme: 0 keyboard, 1 touch, 2 gamepad
    std::optional<int> maxFps;      // frames a second in a window, 0 unlimited; unset: the display's refresh
    // --render-scale: the 3D scene's share of the window's resolution (0.25..1), or 0 for "auto"
    // (adaptive); unset: as the graphics setting says.
    std::optional<float> renderScale;
    std::filesystem::path contentDir = "content";  // levels and cars: found from the program (--content-dir)
    std::string firstScene;                        // --scene: empty opens the game
    std::string adSettings;                        // --ads: KEY=VALUE,... over the ad networks' settings file
    bool offline = false;                          // --offline: no network, as a phone in flight mode
    std::string configUrl;                         // --config-url: the configuration document's address
    bool gles = false;                             // an OpenGL ES 3.0 context, as on a phone
    // --safe-inset: window pixels a display cut-out covers at the left, top, right and bottom edge.
    std::array<int, 4> safeInset{0, 0, 0, 0};
};

// What the content offers, so that --level and --car name only what exists.
struct ContentLimits {
    int levels = INT_MAX;  // the length of the level list
    int cars = INT_MAX;    // the length of the car catalogue
};

struct ParseResult {
    Options options;
    std::optional<int> exitCode;  // set: print `output` and exit with this code
    std::string output;           // help or version text (stdout) or a one-line error (stderr)
};

// "skyway-stunts VERSION (commit C)", what --version prints.
std::string VersionLine();

ParseResult ParseCommandLine(int argc, const char* const* argv, const ContentLimits& limits = {});

}  // namespace app

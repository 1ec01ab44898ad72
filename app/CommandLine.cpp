#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace app {

namespace {
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
    if (w < 320 || h < 240 || w > 16384 || h > 16384) return std::nullopt;
    return std::pair{w, h};
}
}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Skyway Stunts: stunt driving over an elevated track.", "skyway-stunts"};
    cli.set_version_flag("--version", std::string("skyway-stunts ") + SKYWAY_VERSION);

    std::string size, dataDir, report, screenshot;
    double quitAfter = 0;
    int level = 0, car = 0;
    cli.add_flag("--headless", o.headless, "No window and no audio device; a fixed frame step");
    auto* windowed = cli.add_flag("--windowed", o.windowed, "Start in a window");
    cli.add_flag("--fullscreen", o.fullscreen, "Start full screen")->excludes(windowed);
    cli.add_option("--size", size, "Window size, WxH (default 1280x720)");
    auto* quit = cli.add_option("--quit-after", quitAfter, "Quit after SECONDS of game clock");
    cli.add_option("--data-dir", dataDir, "Folder of the saved progress and the log");
    cli.add_option("--report", report, "Write a JSON report to FILE at exit");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE at exit");
    auto* levelOpt = cli.add_option("--level", level, "Start level N directly (1-based)");
    auto* carOpt = cli.add_option("--car", car, "Drive car I (0-based) when starting a level");
    cli.add_flag("--autopilot", o.autopilot, "Let the autopilot drive the player's car");
    std::string controls;
    cli.add_option("--controls", controls, "Driving controls: keyboard, touch (on-screen pedals) or gamepad");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.output = cli.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.exitCode = 0;
        result.output = std::string("skyway-stunts ") + SKYWAY_VERSION + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.output = std::string("skyway-stunts: ") + e.what() + " (see --help)\n";
        return result;
    }
    if (!size.empty()) {
        auto wh = ParseSize(size);
        if (!wh) {
            result.exitCode = 2;
            result.output = "skyway-stunts: --size: expected WxH such as 1280x720, got '" + size + "'\n";
            return result;
        }
        o.width = wh->first;
        o.height = wh->second;
    }
    auto fail = [&](const std::string& message) {
        result.exitCode = 2;
        result.output = "skyway-stunts: " + message + "\n";
        return result;
    };
    if (*quit && !(quitAfter >= 0 && quitAfter < 1e9)) return fail("--quit-after: expected seconds >= 0");
    if (*levelOpt && level < 1) return fail("--level: expected a level number from 1");
    if (*carOpt && car < 0) return fail("--car: expected a car index from 0");
    if (!controls.empty()) {
        const char* names[] = {"keyboard", "touch", "gamepad"};
        for (int i = 0; i < 3; ++i)
            if (controls == names[i]) o.controls = i;
        if (!o.controls) return fail("--controls: expected keyboard, touch or gamepad, got '" + controls + "'");
    }
    if (*quit) o.quitAfter = quitAfter;
    if (*levelOpt) o.level = level;
    if (*carOpt) o.car = car;
    o.dataDir = dataDir;
    o.reportFile = report;
    o.screenshotFile = screenshot;
    return result;
}

}  // namespace app

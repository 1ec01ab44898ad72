#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "app/BuildInfo.h"
#include "engine/services/AdSettings.h"
#include "game/scenes/AdTestScene.h"
#include "game/scenes/Scenes.h"

namespace app {

namespace {
// The whole of `text` as a decimal number of type T, or nothing ("0x10", " 5", "+5", "" and overflow fail).
template <typename T>
std::optional<T> Decimal(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is compared too: "12px" yields 12 but stops at "p" and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reading the sides as unsigned refuses a minus sign. "1280x720" splits at position 4 into 1280
// and 720; in "1x2x3" the second half is "2x3", which is no number. Empty text gives nothing,
// which ParseCommandLine relies on when --size is absent.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = Decimal<unsigned>(text.substr(0, x));
    const auto h = Decimal<unsigned>(text.substr(x + 1));
    if (!w || !h || *w < 320 || *h < 240 || *w > 16384 || *h > 16384) return std::nullopt;
    return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

// CLI11 would take an empty value as no value at all, and an empty number as zero.
const CLI::Validator kNonEmpty(
    [](std::string& value) { return value.empty() ? std::string("a value is required") : std::string(); }, "",
    "NONEMPTY");

// CLI11 reads integers in C's bases ("010" is eight, "0x10" sixteen): give it the decimal reading.
const CLI::Validator kDecimalInteger(
    [](std::string& value) {
        // Rewrites the value, so it must be attached with transform(): check() would drop the
        // change. "010" becomes "10" before CLI11 converts it, and transform() also puts it ahead
        // of the range check. Text too large for a long long is refused here.
        const auto n = Decimal<long long>(value);
        if (!n) return "expected a whole decimal number, got '" + value + "'";
        value = std::to_string(*n);
        return std::string();
    },
    "", "DECIMAL");

// Hexadecimal floats, "inf" and "nan" would pass C's reading too.
const CLI::Validator kDecimalNumber(
    [](std::string& value) {
        // from_chars takes "inf" and "nan" as well, hence the test for a finite number. The text
        // itself is left as written, so check() is enough for this one.
        const auto n = Decimal<double>(value);
        if (!n || !std::isfinite(*n)) return "expected a decimal number, got '" + value + "'";
        return std::string();
    },
    "", "DECIMAL");

const CLI::Validator kWindowSize(
    [](std::string& value) {
        return ParseSize(value) ? std::string()
                                : "expected WxH such as 1280x720 (320x240 to 16384x16384), got '" + value + "'";
    },
    "", "WxH");

// "N" (every edge) or "L,T,R,B": whole pixels from 0 to 2000.
std::optional<std::array<int, 4>> ParseInset(std::string_view text) {
    // Collects the numbers between commas and judges their count at the end: "24" gives 24 on all
    // four edges, "0,40,0,20" gives left 0, top 40, right 0, bottom 20, and "10,20" gives nothing.
    std::vector<int> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // The last piece runs to the end of the text. A trailing or doubled comma leaves an empty
        // piece, which Decimal refuses; so does empty text, the case of an option not given.
        const auto n = Decimal<unsigned>(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (!n || *n > 2000) return std::nullopt;
        values.push_back(static_cast<int>(*n));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (values.size() == 1) return std::array<int, 4>{values[0], values[0], values[0], values[0]};
    if (values.size() == 4) return std::array<int, 4>{values[0], values[1], values[2], values[3]};
    return std::nullopt;
}

const CLI::Validator kSafeInset(
    [](std::string& value) {
        return ParseInset(value) ? std::string()
                                 : "expected PIXELS or LEFT,TOP,RIGHT,BOTTOM (0 to 2000 each), got '" + value + "'";
    },
    "", "PIXELS");

const CLI::Validator kWebAddress(
    [](std::string& value) {
        // rfind from position 0 can match at the start alone, so this is a prefix test. Letter
        // case counts, and the rest of the address is not looked at.
        return value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0
                   ? std::string()
                   : "expected an http:// or https:// address, got '" + value + "'";
    },
    "", "URL");

const CLI::Validator kAdSettings(
    [](std::string& value) {
        // A scratch object takes the overrides, just to learn whether they parse. The text is kept
        // in Options, and the application hands it to AdSettings::Resolve when it adds its
        // systems.
        engine::services::AdSettings settings;
        std::string error;
        return engine::services::AdSettings::ApplyOverrides(settings, value, error) ? std::string() : error;
    },
    "", "KEY=VALUE,...");

// An output file must be one the run can create or replace: its folder exists and can be written.
// A full disk still shows only when the file is written, at the end.
const CLI::Validator kWritableFile(
    [](std::string& value) {
        namespace fs = std::filesystem;
        const fs::path file(value);
        std::error_code ec;
        if (fs::is_directory(file, ec)) return "'" + value + "' is a folder";
        // A bare name such as "run.json" has no parent path and means the current folder.
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        if (!fs::is_directory(folder, ec)) return "folder '" + folder.string() + "' does not exist";
        // An existing file must itself be writable, since it is opened in place; a new one needs a
        // folder that can be written. Nothing is created by the test.
        const fs::path target = fs::exists(file, ec) ? file : folder;
        if (access(target.c_str(), W_OK) != 0) return "cannot write '" + target.string() + "': " + std::strerror(errno);
        return std::string();
    },
    "", "FILE");

// CLI11 reads a single-dash word such as "-headless" as "-h" and more short flags, that is as a call
// for help; the word is the one argument that starts so.
std::string WordTakenForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() > 2 && arg.starts_with("-h")) return std::string(arg);
    }
    return {};
}

const std::vector<std::string>& ControlSchemes() {
    static const std::vector<std::string> schemes = {"keyboard", "touch", "gamepad"};
    return schemes;
}

// The values as CLI11 reads them, before they become Options, and the options whose presence counts.
struct RawValues {
    std::string size, dataDir, contentDir, report, screenshot, scene, ads, controls, safeInset, record, replay, ghost,
        renderScale;
    double quitAfter = 0;
    int level = 0, car = 0, maxFps = 0;
    CLI::Option *headlessOpt = nullptr, *quitOpt = nullptr, *levelOpt = nullptr, *carOpt = nullptr,
                *maxFpsOpt = nullptr;
};

// The window, how long the run lasts, and the files it keeps and writes.
void AddRunOptions(CLI::App& cli, Options& o, RawValues& raw) {
    raw.headlessOpt = cli.add_flag("--headless", o.headless, "No window and no audio device; a fixed frame step");
    // A headless run has no window to be in or to fill the screen with.
    auto* windowed = cli.add_flag("--windowed", o.windowed, "Start in a window")->excludes(raw.headlessOpt);
    cli.add_flag("--fullscreen", o.fullscreen, "Start full screen")->excludes(windowed)->excludes(raw.headlessOpt);
    cli.add_option("--size", raw.size, "Window size, WxH (default 1280x720)")
        ->type_name("WxH")
        ->check(kNonEmpty)
        ->check(kWindowSize);
    raw.quitOpt = cli.add_option("--quit-after", raw.quitAfter,
                                 "Quit after SECONDS of the unscaled clock (a paused game still quits on time)")
                      ->type_name("SECONDS")
                      ->check(kNonEmpty)
                      ->check(kDecimalNumber)
                      ->check(CLI::Range(0.0, 1e9));
    cli.add_option("--data-dir", raw.dataDir, "Folder of the saved progress and the log")
        ->type_name("DIR")
        ->check(kNonEmpty);
    // Read before the command line proper (ContentDirFlag), named here for --help and so it is accepted.
    cli.add_option("--content-dir", raw.contentDir,
                   "Read the levels, cars and settings from DIR (default: found from the program's own folder; "
                   "the SKYWAY_CONTENT_DIR variable also names it)")
        ->type_name("DIR")
        ->check(kNonEmpty);
    cli.add_option("--report", raw.report, "Write a JSON report to FILE at exit")
        ->type_name("FILE")
        ->check(kNonEmpty)
        ->check(kWritableFile);
    cli.add_option("--screenshot", raw.screenshot, "Write a PNG of the last frame to FILE at exit (needs a window)")
        ->type_name("FILE")
        ->check(kNonEmpty)
        ->check(kWritableFile)
        ->excludes(raw.headlessOpt);
}

// What is played and how: the level and car, the autopilot, the scene, the ads and the controls.
void AddPlayOptions(CLI::App& cli, Options& o, RawValues& raw, const ContentLimits& limits) {
    // The content's own counts: a level past the list or a car past the catalogue is refused here.
    raw.levelOpt = cli.add_option("--level", raw.level, "Start level N directly (1-based)")
                       ->transform(kDecimalInteger)
                       ->check(CLI::Range(1, std::max(limits.levels, 0)));
    raw.carOpt = cli.add_option("--car", raw.car, "Drive car I (0-based) when starting a level")
                     ->transform(kDecimalInteger)
                     ->check(CLI::Range(0, std::max(limits.cars, 0) - 1));
    auto* autopilot = cli.add_flag("--autopilot", o.autopilot, "Let the autopilot drive the player's car");
    cli.add_option("--record", raw.record, "Write the run's recording to FILE (each run's, the last one stays)")
        ->type_name("FILE")
        ->check(kNonEmpty)
        ->check(kWritableFile);
    // The recording names its level and car; the file itself is checked when the run starts.
    cli.add_option("--replay", raw.replay,
                   "Play the run recorded in FILE from its inputs and say in the report whether it drove the same")
        ->type_name("FILE")
        ->check(kNonEmpty)
        ->excludes(raw.levelOpt)
        ->excludes(raw.carOpt)
        ->excludes(autopilot);
    cli.add_option("--ghost", raw.ghost, "Race the ghost of the run recorded in FILE (of the level played)")
        ->type_name("FILE")
        ->check(kNonEmpty);
    cli.add_flag("--deliver-reminders", o.deliverReminders,
                 "Show the return reminders that fell due while the game was closed, then exit (for a user timer)");
    raw.maxFpsOpt = cli.add_option("--max-fps", raw.maxFps,
                                   "At most N frames a second in a window; 0: as many as can be drawn "
                                   "(default: the display's refresh)")
                        ->type_name("N")
                        ->transform(kDecimalInteger)
                        ->check(CLI::Range(0, 1000))
                        ->excludes(raw.headlessOpt);
    cli.add_option("--render-scale", raw.renderScale,
                   "The 3D scene's share of the window's resolution, 0.25 to 1, or auto to adapt it to the "
                   "frame rate (default: the graphics setting)")
        ->type_name("S|auto")
        ->check(
            [](const std::string& v) {
                if (v == "auto") return std::string();
                char* end = nullptr;
                const double s = std::strtod(v.c_str(), &end);
                if (v.empty() || *end || !(s >= 0.25 && s <= 1)) return std::string("a number from 0.25 to 1, or auto");
                return std::string();
            },
            "S|auto")
        ->excludes(raw.headlessOpt);
    cli.add_option("--scene", raw.scene,
                   "Open scene NAME instead of the game: TestTrack (the car's proving ground) or AdTest (the "
                   "start sequence, then the ad test pages in place of the menu)")
        ->type_name("NAME")
        ->check(kNonEmpty)
        ->check(CLI::IsMember({std::string(game::kTestTrackScene), std::string(game::kAdTestScene)}))
        ->excludes(raw.levelOpt);
    cli.add_option("--ads", raw.ads,
                   "Simulated ad networks over content/ad-networks.json, e.g. admob.fill=0,videonet.latency=4,seed=7")
        ->type_name("KEY=VALUE,...")
        ->check(kNonEmpty)
        ->check(kAdSettings);
    cli.add_option("--controls", raw.controls, "Driving controls: keyboard, touch (on-screen pedals) or gamepad")
        ->check(kNonEmpty)
        ->check(CLI::IsMember(ControlSchemes()));
}

// The network, the GL and the display's cut-out.
void AddDeviceOptions(CLI::App& cli, Options& o, RawValues& raw) {
    cli.add_flag("--offline", o.offline, "No network, as a phone in flight mode: nothing is downloaded");
    cli.add_option("--config-url", o.configUrl, "Download the configuration document from URL (http or https)")
        ->type_name("URL")
        ->check(kNonEmpty)
        ->check(kWebAddress);
    cli.add_flag("--gles", o.gles, "Draw with OpenGL ES 3.0, the phones' GL, instead of desktop OpenGL")
        ->excludes(raw.headlessOpt);
    cli.add_option("--safe-inset", raw.safeInset,
                   "Keep the UI clear of a display cut-out: PIXELS at every edge, or LEFT,TOP,RIGHT,BOTTOM")
        ->type_name("PIXELS")
        ->check(kNonEmpty)
        ->check(kSafeInset);
}

// Parses; true when help, the version or a mistake end the run here, with what to print in `result`.
bool Parse(CLI::App& cli, int argc, const char* const* argv, ParseResult& result) {
    try {
        cli.parse(argc, argv);
        return false;
    } catch (const CLI::CallForHelp&) {
        if (!cli.remaining().empty()) {
            const std::string word = WordTakenForHelp(argc, argv);
            const std::string what = word.empty() ? std::string(CLI::ExtrasError(cli.remaining()).what())
                                                  : "unknown flag " + word + "; long flags start with two dashes";
            result.exitCode = 2;
            result.output = "skyway-stunts: " + what + " (see --help)\n";
            return true;
        }
        result.exitCode = 0;
        result.output = cli.help();
    } catch (const CLI::CallForVersion&) {
        result.exitCode = 0;
        result.output = VersionLine() + "\n";
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.output = std::string("skyway-stunts: ") + e.what() + " (see --help)\n";
    }
    return true;
}

void TakeValues(const RawValues& raw, Options& o) {
    if (const auto wh = ParseSize(raw.size)) std::tie(o.width, o.height) = *wh;
    const auto& schemes = ControlSchemes();
    if (const auto it = std::find(schemes.begin(), schemes.end(), raw.controls); it != schemes.end())
        o.controls = static_cast<int>(it - schemes.begin());
    if (*raw.quitOpt) o.quitAfter = raw.quitAfter;
    if (*raw.levelOpt) o.level = raw.level;
    if (*raw.carOpt) o.car = raw.car;
    if (*raw.maxFpsOpt) o.maxFps = raw.maxFps;
    if (!raw.renderScale.empty()) o.renderScale = raw.renderScale == "auto" ? 0.0f : std::stof(raw.renderScale);
    if (const auto inset = ParseInset(raw.safeInset)) o.safeInset = *inset;
    o.firstScene = raw.scene;
    o.adSettings = raw.ads;
    o.dataDir = raw.dataDir;
    o.reportFile = raw.report;
    o.screenshotFile = raw.screenshot;
    o.recordFile = raw.record;
    o.replayFile = raw.replay;
    o.ghostFile = raw.ghost;
}
}  // namespace

std::string VersionLine() { return std::string("skyway-stunts ") + SKYWAY_VERSION + " (commit " + kBuildCommit + ")"; }

ParseResult ParseCommandLine(int argc, const char* const* argv, const ContentLimits& limits) {
    ParseResult result;
    CLI::App cli{"Skyway Stunts: stunt driving over an elevated track.", "skyway-stunts"};
    cli.set_version_flag("--version", VersionLine());
    cli.footer("Numbers are decimal: 010 is ten, and 0x10 is refused.");
    RawValues raw;
    AddRunOptions(cli, result.options, raw);
    AddPlayOptions(cli, result.options, raw, limits);
    AddDeviceOptions(cli, result.options, raw);
    if (Parse(cli, argc, argv, result)) return result;
    TakeValues(raw, result.options);
    return result;
}

}  // namespace app

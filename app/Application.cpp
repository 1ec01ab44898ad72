#include "app/Application.h"

#include <SDL.h>

#include <csignal>
#include <fstream>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"

namespace app {

namespace {
volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int) { gStopSignal = 1; }

// Headless runs use a fixed frame step, so two runs with the same flags do the same thing.
constexpr double kHeadlessFrame = 1.0 / 60.0;
}  // namespace

Application::Application(Options options) : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {}

Application::~Application() {
    engine::store::PreferenceStore::SetCurrent(nullptr);
    engine::log::Shutdown();
}

bool Application::PrepareDataDir() {
    std::filesystem::path dir = options_.dataDir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("SkywayStunts", "SkywayStunts");
        if (!pref) {
            std::cerr << "skyway-stunts: cannot find the user's data directory (" << SDL_GetError()
                      << "); pass --data-dir DIR\n";
            return false;
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::cerr << "skyway-stunts: cannot use data directory " << dir << ": " << ec.message() << "\n";
        return false;
    }
    options_.dataDir = dir;
    engine::log::OpenFile(dir / "skyway-stunts.log");
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::Open(dir / "preferences.db"));
    return true;
}

bool Application::ShouldStop() const {
    if (gStopSignal || world_.QuitRequested()) return true;
    // A small allowance: the clock is a sum of frame times.
    return options_.quitAfter && world_.time.UnscaledNow() + 1e-9 >= *options_.quitAfter;
}

int Application::Run() {
    if (!PrepareDataDir()) return 1;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine::log::Get("App").info("Skyway Stunts {} starting; data in {}", SKYWAY_VERSION, options_.dataDir.string());

    game::RegisterScenes(world_);
    world_.LoadSceneNow(game::kStartScene);
    RunHeadless();

    WriteReport();
    engine::log::Get("App").info("quit after {:.2f} s of game time", world_.time.Now());
    return 0;
}

void Application::RunHeadless() {
    while (!ShouldStop()) world_.Step(kHeadlessFrame);
}

void Application::WriteReport() const {
    if (options_.reportFile.empty()) return;
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    report["scene"] = world_.ActiveSceneName();
    for (auto& [key, value] : game::RunReport::Fields().items()) report[key] = value;
    report["gameSeconds"] = world_.time.Now();
    report["wallSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::ofstream out(options_.reportFile);
    out << report.dump(2) << "\n";
    if (!out) engine::log::Get("App").error("cannot write the report to {}", options_.reportFile.string());
}

}  // namespace app

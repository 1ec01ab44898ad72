#include "app/Application.h"

#include "app/DebugOverlay.h"
#include "app/FramePacer.h"
#include "app/FrameTimeStats.h"
#include "app/Lifecycle.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/WriteFailures.h"
#include "engine/render/DisplayMode.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScaleController.h"
#include "engine/platform/AppIdentity.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WholeFileWriter.h"
#include "engine/platform/Links.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TouchOnly.h"
#include "engine/services/Analytics.h"
#include "engine/services/Notifications.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/ui/Density.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/AdTestScene.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/frontend/Languages.h"
#include "game/frontend/PlayerOptions.h"
#include "game/level/TerrainLOD.h"
#include "game/level/RunRecorder.h"
#include "game/level/RunRecording.h"
#include "game/scenes/GameContent.h"
#include "game/state/RunReport.h"

namespace app {

namespace {
volatile std::sig_atomic_t gStopSignal = 0;

// How the desktop names the reminders' sender.
std::string ReminderSender() {
    const std::string name = engine::platform::AppIdentity::DisplayName();
    return name.empty() ? std::string("skyway-stunts") : name;
}
void OnStopSignal(int) { gStopSignal = 1; }

// Headless runs use a fixed frame step, so two runs with the same flags do the same thing.
constexpr double kHeadlessFrame = 1.0 / 60.0;
}  // namespace

Application::Application(Options options)
    : options_(std::move(options)),
      world_(std::make_unique<engine::World>()),
      started_(std::chrono::steady_clock::now()) {}

Application::~Application() {
    // The world goes first: its components still talk to the audio device, the renderer's caches and
    // the store while they are destroyed.
    world_.reset();
    lifecycle_.reset();
    renderer_.reset();
    window_.reset();
    engine::store::PreferenceStore::SetCurrent(nullptr);
    SDL_Quit();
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

// Says why on stderr when it fails.
bool Application::LoadReplay() {
    const std::string file = options_.replayFile.string();
    std::string why;
    auto recording = game::RunRecording::Read(options_.replayFile, why);
    if (recording && !game::GameContent::Get(options_.contentDir.string()).Fits(*recording, why)) recording.reset();
    if (!recording) {
        engine::log::Get("App").error("replay {} refused: {}", file, why);
        std::cerr << "skyway-stunts: replay " << file << " refused: " << why << "\n";
        return false;
    }
    if (recording->gameVersion != SKYWAY_VERSION)
        engine::log::Get("App").info("replay {} was recorded by version {}", file, recording->gameVersion);
    // A replay pays and keeps nothing: the run plays on a store of its own in memory.
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    options_.autopilot = false;
    if (recording->level == 0) {
        options_.firstScene = game::kTestTrackScene;
        options_.level.reset();
        options_.car.reset();
    } else {
        options_.firstScene.clear();
        options_.level = recording->level;
        options_.car = recording->car;
    }
    // A headless replay ends with its recording; this only bounds one that never starts.
    if (options_.headless && !options_.quitAfter)
        options_.quitAfter = static_cast<double>(recording->inputs.size()) / recording->stepRate + 120.0;
    replay_ = std::make_shared<const game::RunRecording>(std::move(*recording));
    return true;
}

bool Application::OpenWindow() {
    engine::render::WindowDesc desc;
    desc.width = options_.width;
    desc.height = options_.height;
    // The player's choice from the settings page, unless the command line names a mode.
    desc.fullScreen = options_.fullscreen || (!options_.windowed && game::PlayerOptions::FullScreen());
    // A rate of the tester's own is kept by the loop alone (0: as fast as frames can be drawn).
    desc.vsync = !options_.maxFps;
    desc.gles = options_.gles;
    desc.title = engine::platform::AppIdentity::DisplayName();
    window_ = engine::render::Window::Create(desc);
    if (window_) {
        auto gl = engine::render::GlRenderer::Create(*window_);
        gl_ = gl.get();
        renderer_ = std::move(gl);
    }
    if (!renderer_) {
        window_.reset();
        std::cerr << "skyway-stunts: cannot open a window with " << (options_.gles ? "OpenGL ES 3.0" : "OpenGL 3.3")
                  << " (see the log in " << options_.dataDir.string()
                  << "); run with --headless where there is no display\n";
        return false;
    }
    // With no display at all SDL falls back to drawing off screen: right for screenshots and timed
    // runs, but a plain start would run unseen until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen" && !std::getenv("SDL_VIDEODRIVER")) {
        if (!options_.quitAfter && options_.screenshotFile.empty()) {
            renderer_.reset();
            gl_ = nullptr;
            window_.reset();
            std::cerr << "skyway-stunts: no display to show a window on; set DISPLAY, or run with --headless "
                         "(or with --quit-after or --screenshot to draw off screen)\n";
            return false;
        }
        engine::log::Get("App").info("no display: drawing off screen");
    }
    engine::render::DisplayMode::Report(window_->IsFullScreen());
    windowOpened_ = std::chrono::steady_clock::now();
    return true;
}

void Application::AddSystems() {
    game::GameSystemsOptions systems;
    systems.audioDevice = !options_.headless;
    systems.screenWidth = window_ ? window_->Size().x : options_.width;
    systems.screenHeight = window_ ? window_->Size().y : options_.height;
    using engine::services::AdSettings;
    const char* adsEnvironment = std::getenv(AdSettings::kEnvironmentVariable);
    systems.ads =
        AdSettings::Resolve(options_.contentDir / AdSettings::kFileName, options_.dataDir / AdSettings::kFileName,
                            adsEnvironment ? adsEnvironment : "", options_.adSettings);
    // Nobody watches an autopilot run: its adverts are closed as a player would, as soon as they allow.
    if (options_.autopilot) systems.ads.autoplayer = true;
    ui_ = &game::AddGameSystems(*world_, systems);
    engine::services::NotificationsDesc reminders;
    reminders.file = options_.dataDir / "reminders.json";
    reminders.appName = ReminderSender();
    world_->AddSystem<engine::services::Notifications>(world_.get(), std::move(reminders));
    const auto& inset = options_.safeInset;
    ui_->SetSafeInsets({static_cast<float>(inset[0]), static_cast<float>(inset[1]), static_cast<float>(inset[2]),
                        static_cast<float>(inset[3])});
    // Buttons a finger hits: at least 48 dp across at the display's density (engine/ui/Density.h: a
    // display that does not say is taken for a typical phone of the window's size).
    float dpi = 0;
    if (window_) SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_->Handle()), &dpi, nullptr, nullptr);
    const engine::Vec2 screen = ui_->ScreenSize();
    ui_->SetMinimumTouchSize(48 * engine::ui::PixelsPerDp(dpi, std::min(screen.x, screen.y)));
    if (window_) lifecycle_ = std::make_unique<Lifecycle>(*world_, *window_, gl_, ui_);
}

bool Application::ShouldStop() const {
    if (gStopSignal || world_->QuitRequested()) return true;
    // A small allowance: the clock is a sum of frame times.
    return options_.quitAfter && world_->time.UnscaledNow() + 1e-9 >= *options_.quitAfter;
}

int Application::Run() {
    if (const std::optional<int> ended = Start()) return *ended;
    if (window_) RunWindowed();
    else RunHeadless();
    return Finish();
}

std::optional<int> Application::Start() {
    // Output piped into a reader that has gone (`| head -1`), or a file past its size limit, fails
    // the write that meets it instead of ending the run: the report, the store and the reminders
    // still get written, and the failure is logged where the write is made.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (!PrepareDataDir()) return 1;
    // The app's name and identifiers, unless the program has read them already.
    if (engine::platform::Settings::Document().empty())
        engine::platform::Settings::Load(options_.contentDir / "settings.json");
    engine::platform::AppIdentity::SetDataDir(options_.dataDir);
    // What downloaded pictures may take decoded, together: a phone's share of memory for them.
    engine::ui::Sprite::SetDecodeBudget(static_cast<uint64_t>(engine::platform::Settings::Integer(
        "net", "pictureBudgetBytes", static_cast<long long>(engine::ui::Sprite::kDefaultDecodeBudget), 1LL << 20,
        1LL << 32)));
    // Headless runs record the links they would open instead of starting a browser.
    engine::platform::Links::SetLaunching(!options_.headless);
    if (options_.offline) engine::platform::Reachability::Force(engine::platform::NetworkReachability::NotReachable);
    // The reminders' delivery pass: nothing of the game runs.
    if (options_.deliverReminders) {
        engine::services::Notifications::DeliveryPass(options_.dataDir / "reminders.json", ReminderSender());
        return 0;
    }
    if (!options_.replayFile.empty() && !LoadReplay()) return 2;
    if (options_.headless) {
        // No window and no sound card, and no noise from SDL looking for them.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | (options_.headless ? 0 : SDL_INIT_VIDEO)) != 0) {
        std::cerr << "skyway-stunts: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    if (!options_.headless && !OpenWindow()) return 1;
    // A closed terminal (SIGHUP) ends the run as an interrupt does: report written, store closed.
    for (const int stopSignal : {SIGINT, SIGTERM, SIGHUP}) std::signal(stopSignal, OnStopSignal);
    engine::log::Get("App").info("Skyway Stunts {} starting; data in {}", SKYWAY_VERSION, options_.dataDir.string());
    // The texts' language: the player's choice, else the system's preferred locales.
    game::Languages::Apply();

    AddSystems();
    if (options_.offline) world_->GetSystem<engine::net::HttpClient>()->SetOffline(true);
    // The desktop's phone: the settings page offers what a touch screen can do, and the touch buttons
    // drive until the player picks a scheme.
    if (options_.controls == engine::vehicle::ControlSettings::kMobile) engine::platform::SetTouchOnly(true);
    game::PlayerOptions::ApplyControls();
    game::PlayerOptions::ApplyMotion();
    game::PlayerOptions::ApplyTextSize();
    if (options_.controls) engine::vehicle::ControlSettings::Shared().controlType = *options_.controls;
    game::GameSetup setup;
    setup.level = options_.level;
    setup.car = options_.car;
    setup.autopilot = options_.autopilot;
    setup.contentDir = options_.contentDir.string();
    setup.promotion = true;
    setup.configUrl = options_.configUrl;
    setup.gameVersion = SKYWAY_VERSION;
    setup.recordFile = options_.recordFile.string();
    setup.replay = replay_;
    setup.replayFile = options_.replayFile.string();
    setup.ghostFile = options_.ghostFile.string();
    setup.recordRuns = options_.recordRuns;
    // The ad test is reached as the menu is: through the start scene's sequence.
    setup.adTest = options_.firstScene == game::kAdTestScene;
    game::RegisterScenes(*world_, setup);
    world_->LoadSceneNow(options_.firstScene.empty() || setup.adTest ? game::kStartScene : options_.firstScene);
    DebugOverlay::Create(
        *world_, [this] { return renderer_ ? renderer_->Stats() : engine::render::RenderStats{}; },
        window_ ? std::function<FrameStages()>([this] { return stages_; }) : std::function<FrameStages()>());

    return std::nullopt;
}

int Application::Finish() {
    // A run still going leaves its recording too; the report then has its time.
    const bool recorded = game::RunRecorder::FinishCurrent();
    const bool pictured = TakeScreenshot();
    const bool reported = WriteReport();
    engine::log::Get("App").info("quit after {:.2f} s of the unscaled clock", world_->time.UnscaledNow());
    // Quitting leaves the game as going to the background does: the reminders are sent.
    world_->SetApplicationPaused(true);
    engine::store::PreferenceStore::Current().WaitDurable();
    engine::net::WholeFileWriter::Shared().Wait();  // the best runs kept
    // Analytics events still waiting get a last try; what stays unsent is kept for the next launch.
    if (auto* analytics = engine::services::Analytics::Current()) analytics->FinalSend();
    // A file of the game's own that could not be written (a full disk: the log, the store, the
    // reminders) fails the run too; each said why when it happened, the first is said again last.
    const std::string lost = engine::FirstWriteFailure();
    if (!lost.empty()) engine::log::Get("App").error("ending with status 1: {}", lost);
    return recorded && pictured && reported && lost.empty() ? 0 : 1;
}

void Application::RunHeadless() {
    // Nobody sees a headless frame, so none is planned or drawn: the run is the game alone, as fast
    // as it steps. (The null renderer's tests plan headless frames, so the draw plan stays covered.)
    while (!ShouldStop()) {
        world_->Step(kHeadlessFrame);
        // A replay ends with its recording: the report then says how it went.
        if (replay_ && game::RunRecorder::current && game::RunRecorder::current->Finished()) break;
    }
}

// What the windowed frame loop keeps from one frame to the next.
struct Application::WindowedLoop {
    using Clock = std::chrono::steady_clock;
    WindowedLoop(int fps, int refresh)
        : maxFps(fps), budgetMs(1000.0 / (fps > 0 ? fps : (refresh > 0 ? refresh : 60))), pacer(fps) {}
    int maxFps;
    double budgetMs;  // the display's frame period, which the adaptive 3D resolution aims at
    FramePacer pacer;
    std::optional<engine::render::RenderScaleController> adaptive;
    int graphicsSeen = -1;
    // Where the swap waits for the display, its time is that wait and says nothing of the drawing: the
    // frame is then finished before the swap and timed to there, unless the GL times its own work.
    bool swapWaits = SDL_GL_GetSwapInterval() != 0;
    FrameTimeStats frameTimes;
    int64_t drawnFrames = 0;
    FrameStages stageSums;
    Clock::time_point loopStart = Clock::now();
    Clock::time_point last = loopStart;
};

void Application::RunWindowed() {
    BeginWindowedLoop();
    while (WindowedFrame()) {}
    EndWindowedLoop();
}

void Application::BeginWindowedLoop() {
    // At the display's refresh exactly, or at --max-fps. Vsync paces the loop where it works; the
    // pacer where it is ignored (virtual displays, some drivers) or off (a cap of our own).
    const int refresh = window_->RefreshRate();
    loop_ = std::make_unique<WindowedLoop>(options_.maxFps.value_or(refresh > 0 ? refresh : 60), refresh);
}

bool Application::WindowedFrame() {
    using Clock = WindowedLoop::Clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    WindowedLoop& l = *loop_;
    // The 3D resolution: fixed (--render-scale, or a fixed graphics setting), or following the time the
    // renderer takes toward the display's frame period. The setting's shadows and detail go with it.
    const auto applyGraphics = [&] {
        const game::GraphicsProfile profile = game::ProfileOf(game::PlayerOptions::Graphics());
        gl_->SetShadowMapSize(profile.shadowMapSize);
        game::TerrainLOD::distanceScale = profile.detailDistance;
        if (options_.renderScale ? *options_.renderScale == 0 : profile.adaptiveScale) {
            l.adaptive.emplace(engine::render::RenderScaleDesc{.floor = profile.scaleFloor, .budgetMs = l.budgetMs});
            gl_->SetRenderScale(l.adaptive->Scale());
        } else {
            l.adaptive.reset();
            gl_->SetRenderScale(options_.renderScale.value_or(profile.renderScale));
        }
    };
    if (ShouldStop()) return false;
#ifndef __EMSCRIPTEN__
    // In a page the browser's animation frame paces the loop.
    if (const double wait = l.pacer.WaitBefore(seconds(Clock::now() - l.loopStart)); wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
    const Clock::time_point start = Clock::now();
    l.pacer.FrameStarted(seconds(start - l.loopStart));
    const engine::render::WindowEvents events = window_->PollEvents(world_->input);
    if (events.quit) return false;
    lifecycle_->Apply(events);
    // The settings page asks for full screen or a window.
    if (const auto fullScreen = engine::render::DisplayMode::TakeRequest()) {
        window_->SetFullScreen(*fullScreen);
        engine::render::DisplayMode::Report(window_->IsFullScreen());
        const auto size = window_->Size();
        ui_->SetScreenSize(size.x, size.y);
        gl_->Invalidate();
    }
    if (events.resized) {
        const auto size = window_->Size();
        ui_->SetScreenSize(size.x, size.y);
    }
    if (game::PlayerOptions::GraphicsChanges() != l.graphicsSeen) {
        l.graphicsSeen = game::PlayerOptions::GraphicsChanges();
        applyGraphics();
    }
    // The window's pixels may be gone: a frame that did not change must still be drawn.
    if (events.resized || events.exposed) gl_->Invalidate();
    const double dt = seconds(start - l.last);
    if (start != l.loopStart) l.frameTimes.Add(dt);
    l.last = start;

    world_->Step(dt);
    const Clock::time_point stepped = Clock::now();
    const engine::render::UiDrawList& uiQuads = ui_->DrawList();
    const Clock::time_point uiBuilt = Clock::now();
    // A still screen (a paused game, a menu at rest) shows the frame already on screen; uncapped,
    // every frame is drawn, so the rate measures what the renderer can do.
    // The frame a scene was loaded in is not drawn: the last picture stays until the new scene's first.
    const bool drawn = gl_->RenderIfChanged(*world_, uiQuads, l.maxFps == 0);
    const Clock::time_point submitted = Clock::now();
    Clock::time_point finished = submitted;
    const bool gpuTimed = gl_->HasGpuTimer();
    if (drawn && l.adaptive && l.swapWaits && !gpuTimed) {
        gl_->Finish();
        finished = Clock::now();
    }
    if (drawn) window_->Present();
    const engine::render::RenderStats& drawnStats = gl_->Stats();
    if (drawn && drawnStats.sceneReused &&
        drawnStats.uiRedrawnPixels * 4 < window_->DrawableSize().x * window_->DrawableSize().y)
        l.pacer.SkipNext();
    const Clock::time_point presented = Clock::now();
    // Only frames that drew their scene say what the scene costs at this scale: the GL's own time for
    // such a frame, which comes a frame or two later, or the wall time of the renderer's part.
    if (l.adaptive) {
        const float before = l.adaptive->Scale();
        if (gpuTimed) {
            if (const std::optional<double> gpuMs = gl_->TakeGpuFrameMs()) l.adaptive->AddFrame(*gpuMs);
        } else if (drawn && !drawnStats.sceneReused) {
            l.adaptive->AddFrame(ms((l.swapWaits ? finished : presented) - uiBuilt));
        }
        if (l.adaptive->Scale() != before) {
            engine::log::Get("App").info("3D resolution {:.2f} -> {:.2f} at {:.1f} s (median {:.2f} ms)", before,
                                         l.adaptive->Scale(), seconds(presented - l.loopStart),
                                         l.adaptive->LastMedianMs());
            gl_->SetRenderScale(l.adaptive->Scale());
        }
    }

    const engine::render::GlFrameTimes& gl = gl_->Times();
    stages_.game = ms(stepped - start);
    stages_.ui = ms(uiBuilt - stepped) + (drawn ? gl.ui : 0);
    stages_.plan = drawn ? gl.plan : 0;
    stages_.submit = drawn ? ms(submitted - uiBuilt) - gl.plan - gl.ui : 0;
    stages_.present = ms(presented - submitted);
    stages_.drawn = drawn;
    stages_.renderScale = gl_->RenderScale();
    l.stageSums.game += stages_.game;
    l.stageSums.ui += stages_.ui;
    l.stageSums.plan += stages_.plan;
    l.stageSums.submit += stages_.submit;
    l.stageSums.present += stages_.present;
    if (drawn && l.drawnFrames++ == 0)
        engine::log::Get("App").info(
            "first frame on screen {:.3f} s after start (window and GL {:.3f} s, "
            "systems and scene {:.3f} s, first frame {:.3f} s)",
            seconds(presented - started_), seconds(windowOpened_ - started_), seconds(l.loopStart - windowOpened_),
            seconds(presented - l.loopStart));
    return true;
}

void Application::RestartFrameClock() {
    if (loop_) loop_->last = WindowedLoop::Clock::now();
}

void Application::EndWindowedLoop() {
    const auto seconds = [](WindowedLoop::Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const WindowedLoop& l = *loop_;
    if (l.frameTimes.Count() > 0) {
        const double frames = static_cast<double>(l.frameTimes.Count() + 1);
        engine::log::Get("App").info(
            "{} frames in {:.1f} s, {} drawn; frame time median {:.2f} ms ({:.1f} fps), 95th percentile {:.2f} ms; "
            "per frame: game {:.2f}, ui {:.2f}, plan {:.2f}, GL {:.2f}, present {:.2f} ms; 3D at {:.2f} of the "
            "window{}",
            l.frameTimes.Count() + 1, seconds(l.last - l.loopStart), l.drawnFrames, l.frameTimes.Percentile(0.5) * 1000,
            1 / l.frameTimes.Percentile(0.5), l.frameTimes.Percentile(0.95) * 1000, l.stageSums.game / frames,
            l.stageSums.ui / frames, l.stageSums.plan / frames, l.stageSums.submit / frames,
            l.stageSums.present / frames, gl_->RenderScale(),
            l.adaptive ? fmt::format(" (adaptive on {}, {} changes)",
                                     gl_->HasGpuTimer() ? "the GL's timer" : "the wall clock", l.adaptive->Changes())
                       : "");
    }
    loop_.reset();
}

void Application::DrawFrame() { renderer_->Render(*world_, ui_->DrawList()); }

bool Application::TakeScreenshot() {
    if (options_.screenshotFile.empty()) return true;
    const std::string file = options_.screenshotFile.string();
    if (!window_ || !renderer_) {
        engine::log::Get("App").error("no screenshot written to {}: there is no window", file);
        return false;
    }
    // The last frame again, read back before it would be shown. The renderer logs why it failed.
    DrawFrame();
    if (!renderer_->Screenshot(file)) {
        engine::log::Get("App").error("no screenshot written to {}", file);
        return false;
    }
    engine::log::Get("App").info("screenshot written to {}", file);
    return true;
}

std::string Application::ReportText() const {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    report["scene"] = world_->ActiveSceneName();
    for (auto& [key, value] : game::RunReport::Fields().items()) report[key] = value;
    report["gameSeconds"] = world_->time.Now();
    report["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return report.dump(2) + "\n";
}

bool Application::WriteReport() const {
    if (options_.reportFile.empty()) return true;
    // Written in place: the file may be a device or a pipe that a rename would replace. Only a close
    // that succeeds means the bytes reached the file (a full disk shows no earlier).
    const std::string text = ReportText();
    const std::string file = options_.reportFile.string();
    int error = 0;
    if (std::FILE* out = std::fopen(file.c_str(), "w")) {
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) error = errno;
        if (std::fclose(out) != 0 && !error) error = errno;
    } else {
        error = errno;
    }
    if (error) {
        engine::log::Get("App").error("cannot write the report to {}: {}", file, std::strerror(error));
        return false;
    }
    engine::log::Get("App").info("report written to {}", file);
    return true;
}

}  // namespace app

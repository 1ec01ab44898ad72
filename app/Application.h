#pragma once
// The program around the game: data directory, log, store, the world with its systems, the frame loop
// (a window with real time, or headless on a fixed step) and the report at exit.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/FrameStages.h"
#include "engine/core/World.h"

namespace engine::render {
class Window;
class Renderer;
class GlRenderer;
}  // namespace engine::render
namespace engine::ui {
class UiSystem;
}
namespace game {
struct RunRecording;
}

namespace app {

class Lifecycle;

class Application {
public:
    explicit Application(Options options);
    ~Application();
    int Run();
    // In a web page: starts the game on the browser's animation frames and returns at once; the
    // page's own code (app/web) ends it. The Application must outlive the page's frames.
    int RunInPage();
    // The run report as --report writes it.
    std::string ReportText() const;
    void PageVisibleThunk(bool visible);  // the page's visibility callback
    void PageGestureThunk();              // a release or a key press in the page: its frame now

private:
    struct WindowedLoop;
    // Everything before the frame loop; a value when the run ends there (the exit status).
    std::optional<int> Start();
    // Everything after it: screenshot, report, the last pause; the exit status.
    int Finish();
    bool PrepareDataDir();
    // Reads --replay's file and takes its level and car; false (with one line) when it is refused.
    bool LoadReplay();
    bool OpenWindow();
    void AddSystems();
    bool ShouldStop() const;
    void RunHeadless();
    void RunWindowed();
    void BeginWindowedLoop();
    bool WindowedFrame();  // false when the loop ends
    void EndWindowedLoop();
    // The time away (a hidden page) is not a frame: the next frame's step starts from now.
    void RestartFrameClock();
    void PageFrame();
    void PageVisible(bool visible);
    static void PageFrameThunk(void* self);
    void DrawFrame();
    // Each says why on the log when its file could not be written.
    bool TakeScreenshot();
    bool WriteReport() const;

    Options options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    engine::ui::UiSystem* ui_ = nullptr;
    engine::render::GlRenderer* gl_ = nullptr;  // renderer_ in a window
    std::unique_ptr<Lifecycle> lifecycle_;      // in a window
    std::shared_ptr<const game::RunRecording> replay_;
    std::unique_ptr<WindowedLoop> loop_;  // while the windowed loop runs
    int64_t pageFrames_ = 0;              // frames run in a web page
    FrameStages stages_;                  // of the last windowed frame, for the overlay
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point windowOpened_;
};

}  // namespace app

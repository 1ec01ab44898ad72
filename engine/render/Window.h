#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context, or an OpenGL ES 3.0 one as on a phone (the
// renderer runs unchanged on either), vsync, resizable, windowed or full screen at the desktop
// resolution. Turns SDL's events into Input events.
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

#include "engine/core/Input.h"

namespace engine::render {

struct WindowDesc {
    std::string title = {};  // the program gives its own name
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool resizable = true;
    bool vsync = true;
    // Multisampling: 4 is cheap on GPUs and smooths edges, but triples the frame time on llvmpipe.
    // Falls back to none when the driver refuses.
    int msaaSamples = 0;
    bool hidden = false;  // tests and benchmarks draw without showing a window
    bool gles = false;    // OpenGL ES 3.0, the phone's GL, instead of desktop OpenGL 3.3 core
};

// What happened during one PollEvents call.
struct WindowEvents {
    bool quit = false;         // close button, SIGTERM, the OS asking
    bool focusLost = false;    // going to the background: the game pauses
    bool focusGained = false;  // coming back
    bool resized = false;
    bool exposed = false;    // the window's pixels were lost (uncovered, restored): draw again
    bool lowMemory = false;  // the system is short of memory: give back what can be made again
    // The GL context was lost while in the background and SDL made a new one: every GL object is gone.
    bool contextLost = false;
};

class Window {
public:
    // nullptr (with a log line) when no window or GL context can be had, e.g. SDL_VIDEODRIVER=dummy.
    static std::unique_ptr<Window> Create(const WindowDesc& desc = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue into `input` (keys, pointer, touches); the events stay queued in `input` until
    // its next BeginFrame.
    WindowEvents PollEvents(Input& input);
    void Present();

    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return fullScreen_; }
    // Window size in window pixels (the UI's units) and the GL drawable size (may differ on high-DPI).
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    static glm::ivec2 DesktopResolution();  // {0, 0} when unknown
    // Refresh rate of the window's display in hertz; 0 when the display does not say.
    int RefreshRate() const;
    // Whether Present waits for the display (vsync); false also where the driver cannot.
    bool SetVsync(bool on);

    // One SDL event into `input` and `events`, for a window of `windowSize` (touches come normalised).
    // Focus changes are reported raw here; PollEvents passes on only real transitions.
    static void TranslateEvent(const SDL_Event& event, Input& input, glm::ivec2 windowSize, WindowEvents& events);
    // Our key for an SDL key code (SDLK_*); Key::Unknown for keys the game does not use.
    static Key KeyFromSdl(int sdlKeycode);
    bool HasFocus() const { return focused_; }
    bool QuitRequested() const { return quitRequested_; }
    void SetTitle(const std::string& title);
    const std::string& GlVersion() const { return glVersion_; }
    const std::string& GlRendererName() const { return glRenderer_; }
    bool IsGles() const { return gles_; }
    SDL_Window* Handle() const { return window_; }

    // Called from PollEvents when focus changes (true: gained), besides the returned flags.
    std::function<void(bool focused)> onFocusChanged;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool gles_ = false;
    std::string glVersion_, glRenderer_;
};

}  // namespace engine::render

#include "engine/render/Window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/internal/GlApi.h"

namespace engine::render {
namespace {

spdlog::logger& Log() { return log::Get("Render"); }

SDL_Window* TryCreate(const WindowDesc& desc, int samples, SDL_GLContext& context) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desc.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        desc.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws the 3D into a target of its own, with its own depth, and the window gets the
    // finished picture; a window without depth lets a software rasteriser copy into it on its fast
    // path. A multisampled window has the 3D drawn into it directly, to smooth its edges.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, samples > 0 ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                                     desc.height, flags);
    if (!w) return nullptr;
    context = SDL_GL_CreateContext(w);
    if (!context) {
        SDL_DestroyWindow(w);
        return nullptr;
    }
    return w;
}

// Whether the X server offers direct rendering (DRI3 or DRI2), so a GL driver can draw on the GPU.
// Asked over a connection of our own: SDL shows its display only once a window exists, and by
// then the choice of EGL or GLX is made. libX11 is loaded as SDL loads it, so nothing is linked.
// True when it cannot be told: the EGL preference stands.
bool X11ServerRendersDirect() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!x11) return true;
    using OpenDisplay = void* (*)(const char*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    using CloseDisplay = int (*)(void*);
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    const auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    const auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
    bool direct = true;
    if (open && query && close) {
        if (void* display = open(nullptr)) {
            int opcode = 0, event = 0, error = 0;
            direct = query(display, "DRI3", &opcode, &event, &error) || query(display, "DRI2", &opcode, &event, &error);
            close(display);
        }
    }
    dlclose(x11);
    return direct;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log().warn("no video: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // On X11, EGL gives a context in about two thirds of the time GLX takes (SDL's GLX set-up makes a
    // throwaway context first, to read the extensions); GLX stays the fallback. A hint already set
    // (SDL_VIDEO_X11_FORCE_EGL in the environment) is the user's choice and is left alone.
    // A server without direct rendering (a virtual or remote display) leaves Mesa's software
    // rasteriser, whose EGL path sends every frame through the X socket (4 ms a 1280x720 frame on
    // two cores) where GLX puts it in shared memory (0.2 ms): there GLX wins from the second frame.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool preferEgl = driver && std::string_view(driver) == "x11" && !SDL_GetHint(SDL_HINT_VIDEO_X11_FORCE_EGL) &&
                           X11ServerRendersDirect();
    if (preferEgl) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    const char* const wanted = desc.gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
    SDL_GLContext context = nullptr;
    SDL_Window* w = TryCreate(desc, desc.msaaSamples, context);
    if (!w && desc.msaaSamples > 0) w = TryCreate(desc, 0, context);
    if (!w && preferEgl) {
        Log().info("no {} window through EGL ({}); trying GLX", wanted, SDL_GetError());
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        w = TryCreate(desc, desc.msaaSamples, context);
        if (!w && desc.msaaSamples > 0) w = TryCreate(desc, 0, context);
    }
    if (!w) {
        Log().warn("no {} window ({} driver): {}", wanted,
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL may hand out a desktop context for an ES request where the driver has none: the renderer
    // picks its shader dialect from the context it gets, so only the version matters.
    const bool gles = !epoxy_is_desktop_gl();
    if (epoxy_gl_version() < (gles ? 30 : 33)) {
        Log().warn("{} {} is too old, {} is needed", gles ? "OpenGL ES" : "OpenGL", epoxy_gl_version(),
                   gles ? "3.0" : "3.3");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->window_ = w;
    window->context_ = context;
    window->fullScreen_ = desc.fullScreen;
    window->gles_ = gles;
    window->SetVsync(desc.vsync);
    window->glVersion_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->glRenderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log().info("window {}x{} on {}: {} ({})", desc.width, desc.height, SDL_GetCurrentVideoDriver(), window->glVersion_,
               window->glRenderer_);
    return window;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Key Window::KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_KP_0: return Key::Num0;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // the Android back key
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_PAUSE: return Key::Pause;
        default: return Key::Unknown;
    }
}

namespace {

PadButton PadButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Count;
    }
}

PadAxis PadAxisFromSdl(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
        default: return PadAxis::Count;
    }
}

}  // namespace

void Window::TranslateEvent(const SDL_Event& e, Input& input, glm::ivec2 size, WindowEvents& out) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: out.quit = true; break;
        // A phone: the app goes to the background (home, another app, the screen off) and comes back.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            out.focusLost = true;
            out.focusGained = false;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            out.focusGained = true;
            out.focusLost = false;
            break;
        case SDL_APP_LOWMEMORY: out.lowMemory = true; break;
        // SDL sends this after it had to make a new GL context on return from the background.
        case SDL_RENDER_DEVICE_RESET: out.contextLost = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.focusLost = true;
                    out.focusGained = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    out.focusGained = true;
                    out.focusLost = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: out.resized = true; break;
                case SDL_WINDOWEVENT_EXPOSED: out.exposed = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // held keys are held, not pressed again
            const Key k = KeyFromSdl(e.key.keysym.sym);
            if (k != Key::Unknown) input.QueueKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            input.QueuePointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as left-button mouse events (SDL's default), which gives the pointer
            // as "the first touch" on a phone.
            if (e.button.button != SDL_BUTTON_LEFT) break;
            input.QueuePointerMove({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            input.QueuePointerButton(e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * static_cast<float>(size.x), e.tfinger.y * static_cast<float>(size.y)};
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            input.QueueTouch(static_cast<int>(e.tfinger.fingerId), p, phase);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Opened so its buttons arrive as events; SDL closes it when it is unplugged.
            SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis = PadAxisFromSdl(e.caxis.axis); axis != PadAxis::Count)
                input.QueuePadAxis(axis, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (const auto button = PadButtonFromSdl(e.cbutton.button); button != PadButton::Count)
                input.QueuePadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            // The pad also works the menus like the keyboard: the d-pad moves the focus, A presses,
            // Start or Back goes back.
            Key k = Key::Unknown;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = Key::Left; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = Key::Right; break;
                case SDL_CONTROLLER_BUTTON_A: k = Key::Return; break;
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_BACK: k = Key::Escape; break;
                default: break;
            }
            if (k != Key::Unknown) input.QueueKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        default: break;
    }
}

WindowEvents Window::PollEvents(Input& input) {
    WindowEvents events;
    SDL_Event e;
    const glm::ivec2 size = Size();
    while (SDL_PollEvent(&e)) TranslateEvent(e, input, size, events);
    // Report only real transitions: a restore may come with or without a focus event.
    if (events.focusLost && focused_) {
        focused_ = false;
        input.Reset();
        if (onFocusChanged) onFocusChanged(false);
    } else if (events.focusGained && !focused_) {
        focused_ = true;
        if (onFocusChanged) onFocusChanged(true);
    }
    events.focusLost = events.focusLost && !focused_;
    events.focusGained = events.focusGained && focused_;
    if (events.quit) quitRequested_ = true;
    // SDL made the new context current in place of ours; ours is gone with the old one.
    if (events.contextLost) {
        if (SDL_GLContext current = SDL_GL_GetCurrentContext()) context_ = current;
        Log().warn("the GL context was lost; every texture and mesh is made again");
    }
    return events;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

void Window::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    if (fullScreen) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log().warn("full screen refused: {}", SDL_GetError());
            return;
        }
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, 1280, 720);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullScreen_ = fullScreen;
}

glm::ivec2 Window::Size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DesktopResolution() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {0, 0};
    SDL_DisplayMode mode{};
    glm::ivec2 r{0};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) r = {mode.w, mode.h};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return r;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    return SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool Window::SetVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return false;
    }
    // Adaptive vsync where there is one: a late frame shows at once instead of a whole refresh later.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace engine::render

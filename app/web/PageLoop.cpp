// The game in a web page: the frame loop runs on the browser's animation frames (a page may not
// block), and the page's visibility is the app's life: hidden is the background (the game pauses,
// the reminders are scheduled, saved progress is flushed to the browser's storage and the frames
// stop), visible again resumes. app/web/page.js is the page's side of it.
//
// A browser opens a new tab (a store page, the privacy policy, a share) only from inside the
// player's own gesture: its popup blocker refuses window.open anywhere else. A tap's release, a mouse
// button's release and a key press therefore run their frame inside the event, where the game sees
// the press and a button's click opens its link, instead of at the next animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "app/Application.h"
#include "app/Lifecycle.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Notifications.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"

namespace {

app::Application* gPage = nullptr;
engine::World* gWorld = nullptr;
int64_t* gFrames = nullptr;
// Whether a gesture may run a frame: not while one runs, while the page is hidden or once it ended.
bool gInFrame = false;
bool gFramesRun = false;

// clang-format off
// Calls into app/web/page.js, each a no-op when the page does not define it.
EM_JS(void, PageAfterFrame, (), { if (Module.skywayAfterFrame) Module.skywayAfterFrame(); });
EM_JS(void, PageBackground, (int background), { if (Module.skywayBackground) Module.skywayBackground(!!background); });
EM_JS(void, PageEnded, (int status), { if (Module.skywayEnded) Module.skywayEnded(status); });
// clang-format on

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<app::Application*>(user)->PageVisibleThunk(!event->hidden);
    return EM_FALSE;
}

// Registered after SDL's own listeners, on the window, where the event ends its way up: SDL has the
// release or the key in its queue by then. The event goes on to the page unchanged.
EM_BOOL OnGesture(void* user) {
    static_cast<app::Application*>(user)->PageGestureThunk();
    return EM_FALSE;
}
EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent*, void* user) { return OnGesture(user); }
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent*, void* user) { return OnGesture(user); }
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* user) {
    // A held key repeats: only its first press can be the player's gesture.
    return event->repeat ? EM_FALSE : OnGesture(user);
}

}  // namespace

namespace app {

void Application::PageVisibleThunk(bool visible) { PageVisible(visible); }

void Application::PageGestureThunk() {
    if (gFramesRun && !gInFrame) PageFrame();
}

void Application::PageFrameThunk(void* self) { static_cast<Application*>(self)->PageFrame(); }

int Application::RunInPage() {
    if (const std::optional<int> ended = Start()) return *ended;
    if (!window_) {
        engine::log::Get("App").error("a page needs its canvas: no headless runs in the browser");
        return 1;
    }
    gPage = this;
    gWorld = world_.get();
    gFrames = &pageFrames_;
    BeginWindowedLoop();
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnTouchEnd);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnMouseUp);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnKeyDown);
    gFramesRun = true;
    // 0 frames a second: on each animation frame. The call returns; main returns and the page lives on.
    emscripten_set_main_loop_arg(&Application::PageFrameThunk, this, 0, EM_FALSE);
    return 0;
}

void Application::PageFrame() {
    gInFrame = true;
    const bool more = WindowedFrame();
    gInFrame = false;
    if (more) {
        ++pageFrames_;
        engine::log::Flush();
        PageAfterFrame();
        return;
    }
    gFramesRun = false;
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    EndWindowedLoop();
    const int status = Finish();
    PageEnded(status);
}

void Application::PageVisible(bool visible) {
    engine::log::Get("App").info("page {}", visible ? "visible: resuming" : "hidden: to the background");
    gFramesRun = visible;
    if (!visible) {
        lifecycle_->SetBackground(true);
        emscripten_pause_main_loop();
        PageBackground(1);
    } else {
        PageBackground(0);
        RestartFrameClock();
        lifecycle_->SetBackground(false);
        emscripten_resume_main_loop();
    }
}

}  // namespace app

// Asked by the page (app/web/page.js) and by the browser tests.
extern "C" {

// The run report, as --report writes it at exit.
EMSCRIPTEN_KEEPALIVE const char* skyway_report() {
    static std::string text;
    text = gPage ? gPage->ReportText() : std::string("{}");
    return text.c_str();
}

// Frames run so far; they stop while the page is hidden.
EMSCRIPTEN_KEEPALIVE double skyway_frames() { return gFrames ? static_cast<double>(*gFrames) : 0; }

// The name of the element a tap at window point (x, y) would hit, empty when none: lets a test find
// a button to touch as a player finds it on screen.
EMSCRIPTEN_KEEPALIVE const char* skyway_hit(double x, double y) {
    static std::string name;
    auto* ui = gWorld ? gWorld->GetSystem<engine::ui::UiSystem>() : nullptr;
    engine::GameObject* hit = ui ? ui->Raycast({static_cast<float>(x), static_cast<float>(y)}) : nullptr;
    name = hit ? hit->Name() : std::string();
    return name.c_str();
}

// A saved integer (such as "totalCoins"), as the game reads it; `fallback` when there is none.
EMSCRIPTEN_KEEPALIVE int skyway_saved_int(const char* key, int fallback) {
    return engine::store::PreferenceStore::Current().GetInt(key, fallback);
}

// The browser's back gesture: the phone's back key, as Escape.
EMSCRIPTEN_KEEPALIVE void skyway_back() {
    if (gWorld) gWorld->input.QueueKeyTap(engine::Key::Escape);
}

// Reminders that fell due while the page is hidden (no frames run then): shown as the browser's
// notifications where the player allowed them. The page calls this on a timer while hidden.
EMSCRIPTEN_KEEPALIVE int skyway_deliver_reminders() {
    auto* notifications = gWorld ? gWorld->GetSystem<engine::services::Notifications>() : nullptr;
    return notifications ? static_cast<int>(notifications->DeliverDue().size()) : 0;
}
}

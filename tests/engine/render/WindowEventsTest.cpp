/*
 * Checks how SDL events turn into engine input and window flags. Events are filled in by hand and
 * passed straight to TranslateEvent, so these tests need neither a window nor SDL's event queue.
 * Keys, pad, mouse and touches are read from Input after BeginFrame, which starts the frame that
 * shows what was fed; the WindowEvents flags are read directly after the call. A last test covers
 * creating a window where none can be had.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/render/Window.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::render::Window;
using engine::render::WindowEvents;

namespace {

TEST(WindowEvents, KeyMapping) {
    struct Case {
        int sdl;
        Key key;
    };
    // Several SDL codes may share one engine key: both Enter keys give Return, and Android's back
    // key gives Escape. A code with no counterpart gives Unknown, not a failure.
    for (Case c :
         {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0}, Case{SDLK_9, Key::Num9},
          Case{SDLK_KP_5, Key::Num5}, Case{SDLK_SPACE, Key::Space}, Case{SDLK_RETURN, Key::Return},
          Case{SDLK_KP_ENTER, Key::Return}, Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape},
          Case{SDLK_LEFT, Key::Left}, Case{SDLK_UP, Key::Up}, Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12},
          Case{SDLK_LSHIFT, Key::LeftShift}, Case{SDLK_RCTRL, Key::RightCtrl}, Case{SDLK_CAPSLOCK, Key::Unknown}})
        EXPECT_EQ(Window::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

// `input` lives for the whole test, so a key or stick stays held from one Feed to the next, as in
// a running game.
class Translate : public testing::Test {
protected:
    Input input;
    WindowEvents events;
    void Feed(const SDL_Event& e) { Window::TranslateEvent(e, input, {1280, 720}, events); }
    // Inside the fixture the plain name Key means this function. Before `::` C++ looks only for
    // types and namespaces, so Key::Escape still finds the enum, but a variable of that type has
    // to be declared as engine::Key.
    SDL_Event Key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(Translate, KeysPressAndReleaseButRepeatsDoNotPressAgain) {
    Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    // The repeat flag marks a key that is still down: it must stay held without counting as a new
    // press, or holding back would step through several menus.
    Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK, 1));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    Feed(Key(SDL_KEYUP, SDLK_AC_BACK));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
}

TEST_F(Translate, PadButtonsWorkTheMenusLikeKeys) {
    struct Case {
        Uint8 button;
        engine::Key key;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_DPAD_UP, engine::Key::Up},
          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, engine::Key::Right},
          Case{SDL_CONTROLLER_BUTTON_A, engine::Key::Return}, Case{SDL_CONTROLLER_BUTTON_START, engine::Key::Escape}}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = c.button;
        Feed(e);
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyDown(c.key)) << int(c.button);
        // Only the type changes; the event keeps its button, so this releases the one just
        // pressed.
        e.type = SDL_CONTROLLERBUTTONUP;
        Feed(e);
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyUp(c.key)) << int(c.button);
    }
    SDL_Event other{};
    other.type = SDL_CONTROLLERBUTTONDOWN;
    other.cbutton.button = SDL_CONTROLLER_BUTTON_B;  // reverses the car; no menu meaning
    Feed(other);
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed());
}

TEST_F(Translate, PadSticksTriggersAndButtonsReachTheInput) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = -32768;
    Feed(e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 16384;
    Feed(e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    Feed(b);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), -1.0f);
    // SDL's axes run from -32768 to 32767, so 16384 is about half, while -32768 has to come out as
    // exactly -1.
    EXPECT_NEAR(input.GetPadAxis(engine::PadAxis::TriggerRight), 0.5f, 1e-3);
    EXPECT_TRUE(input.GetPadButtonDown(engine::PadButton::X));
    b.type = SDL_CONTROLLERBUTTONUP;
    Feed(b);
    input.BeginFrame();
    EXPECT_FALSE(input.GetPadButton(engine::PadButton::X));
    // No axis event was fed for this frame. SDL reports changes only, so the last value has to be
    // kept.
    EXPECT_FLOAT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), -1.0f) << "a stick holds until it moves";
}

TEST_F(Translate, MouseGivesThePointerInWindowPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    Feed(e);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), engine::Vec2(100, 50));
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;  // not the pointer
    Feed(e);
    input.BeginFrame();
    // Letting go of the right button must not end the press that the left one started.
    EXPECT_TRUE(input.PointerHeld());
}

TEST_F(Translate, FingersBecomeTouchesInPixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Feed(e);
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].id, 3);
    // SDL gives fingers as fractions of the window: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    EXPECT_EQ(input.Touches()[0].position, engine::Vec2(640, 180));
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    e.type = SDL_FINGERUP;
    Feed(e);
    input.BeginFrame();
    // The lifted finger is still listed for one frame, so that code reading touches can see it
    // end.
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
}

TEST_F(Translate, QuitAndFocusFlags) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(e);
    EXPECT_TRUE(events.focusLost);
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Feed(e);
    // Losing focus and being minimised set the same flag, so the second event must leave it on.
    EXPECT_TRUE(events.focusLost);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    Feed(e);
    EXPECT_TRUE(events.focusGained);
    EXPECT_FALSE(events.focusLost) << "the latest state wins within one poll";
    EXPECT_FALSE(events.quit);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Feed(e);
    EXPECT_TRUE(events.quit);
    // A new set of flags is needed because `events.quit` is already true and would hide an
    // SDL_QUIT that had no effect.
    WindowEvents fresh;
    SDL_Event q{};
    q.type = SDL_QUIT;  // also what SIGTERM turns into
    Window::TranslateEvent(q, input, {1280, 720}, fresh);
    EXPECT_TRUE(fresh.quit);
}

// With the dummy video driver no window can be had: Create says so instead of failing later.
TEST(WindowCreate, NoWindowOnTheDummyDriver) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // The null test comes first because building a std::string from a null pointer is undefined.
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs under SDL_VIDEODRIVER=dummy only";
    EXPECT_EQ(Window::Create({.hidden = true}), nullptr);
}

}  // namespace

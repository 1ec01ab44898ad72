// The test track as the player gets it: the autopilot finishes it and the HUD reacts; drawn for real,
// the picture shows sky, the lit car and the HUD's text.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/scenes/RunOutcome.h"
#include "game/scenes/DemoHud.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ScopedEnv.h"
#include "support/WorldFixture.h"

using testing_support::kFrame;

namespace {

// Each test calls Load first, which fills the fixture's world with the systems and the track.
// After that, Car and the tests look objects up in that world by type or name, and time moves on
// only when a test steps frames.
class DemoScene : public testing_support::WorldFixture {
protected:
    // Null until Load runs; the drawing test needs it to hand the UI's draw list to the renderer.
    engine::ui::UiSystem* ui = nullptr;
    // Returns void because ASSERT_TRUE can only be used in a void function. The screen size has to
    // match the window when a test really draws, so that the HUD is laid out for the same picture.
    void Load(bool autopilot, int width = 1280, int height = 720) {
        // The report is static and outlives a test's world, so an ending left by an earlier test
        // would otherwise be read as this one's.
        game::RunReport::Clear();
        ui = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = width, .screenHeight = height});
        game::GameSetup setup;
        setup.autopilot = autopilot;
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kTestTrackScene));
    }
    // Finds the car through the RunOutcome component it carries, not by name; null when the scene
    // has none.
    engine::GameObject* Car() {
        auto* outcome = world.FindObjectOfType<game::RunOutcome>();
        return outcome ? &outcome->gameObject() : nullptr;
    }
};

TEST_F(DemoScene, AutopilotFinishesAndTheHudCelebratesThenRestarts) {
    Load(true);
    auto* hud = world.FindObjectOfType<game::DemoHud>();
    ASSERT_NE(hud, nullptr);
    // Copied before the first frame, so it is the exact spot a restart has to bring the car back
    // to.
    const engine::Vec3 start = Car()->transform.Position();
    StepFrames(1);
    EXPECT_EQ(game::RunReport::Fields()["outcome"], "running");
    // Both this pointer and hud are read again after the restart, which therefore has to reset the
    // run in place and not rebuild the scene. The loop's 40 second limit turns a stuck car into a
    // failed check, not a hang.
    auto* outcome = world.FindObjectOfType<game::RunOutcome>();
    while (outcome->Result() == game::RunOutcome::State::Running && world.time.Now() < 40) StepFrames(1);
    // One more frame lets the report and the HUD pick up the result that stopped the loop.
    StepFrames(1);
    ASSERT_EQ(game::RunReport::Fields()["outcome"], "complete");
    EXPECT_LT(game::RunReport::Fields()["outcomeSeconds"].get<double>(), 30.0);
    EXPECT_EQ(hud->statusLabel->GetText(), "FINISH!");
    EXPECT_TRUE(world.FindIncludingInactive("Celebration")->ActiveInHierarchy());
    // Four seconds later the autopilot starts over; the report keeps the first ending.
    StepSeconds(4.1);
    EXPECT_EQ(hud->statusLabel->GetText(), "");
    // The restart comes at 4 seconds and 4.1 were stepped, so the autopilot may already have
    // driven for about 0.1 s. That is why a whole metre is allowed here, against 0.5 m in the
    // tests that restart by key.
    EXPECT_LT(glm::distance(Car()->transform.Position(), start), 1.0f);
    EXPECT_EQ(outcome->Result(), game::RunOutcome::State::Running);
    EXPECT_EQ(game::RunReport::Fields()["outcome"], "complete");
}

TEST_F(DemoScene, AFallenCarIsCaughtAndRestartsOnR) {
    Load(false);
    auto* hud = world.FindObjectOfType<game::DemoHud>();
    const engine::Vec3 start = Car()->transform.Position();
    // Off the side of the start deck: steer hard right at speed.
    world.input.QueueKey(engine::Key::Up, true);
    world.input.QueueKey(engine::Key::Right, true);
    auto* outcome = world.FindObjectOfType<game::RunOutcome>();
    while (outcome->Result() == game::RunOutcome::State::Running && world.time.Now() < 20) StepFrames(1);
    // A queued key stays down until its release is queued. Held on, these two would drive the car
    // off the deck again after the restart and spoil the last checks.
    world.input.QueueKey(engine::Key::Up, false);
    world.input.QueueKey(engine::Key::Right, false);
    StepFrames(1);
    ASSERT_EQ(game::RunReport::Fields()["outcome"], "fail");
    EXPECT_EQ(hud->statusLabel->GetText(), "FELL OFF! Press R");
    // A car still falling would drop about 20 m in the next two seconds, so staying within 1 cm
    // shows that it is held.
    const float caughtAt = Car()->transform.Position().y;
    StepSeconds(2);
    EXPECT_NEAR(Car()->transform.Position().y, caughtAt, 0.01f) << "held in the fail volume";
    world.input.QueueKeyTap(engine::Key::R);
    StepSeconds(1);
    EXPECT_LT(glm::distance(Car()->transform.Position(), start), 0.5f);
    EXPECT_EQ(outcome->Result(), game::RunOutcome::State::Running);
}

TEST_F(DemoScene, RestartKeyPutsTheCarBackAtTheStart) {
    Load(false);
    const engine::Vec3 start = Car()->transform.Position();
    world.input.QueueKey(engine::Key::Up, true);
    StepSeconds(3);
    world.input.QueueKey(engine::Key::Up, false);
    StepFrames(1);
    // Proves that the car really left, so the distance check after the restart cannot pass on a
    // car that never moved.
    EXPECT_GT(glm::distance(Car()->transform.Position(), start), 5.0f);
    world.input.QueueKeyTap(engine::Key::R);
    StepFrames(2);
    EXPECT_LT(glm::distance(Car()->transform.Position(), start), 0.5f);
}

TEST_F(DemoScene, TouchSchemeShowsPedalsThatTwoFingersHoldAtOnce) {
    // The settings are shared by the whole run: put them back however the test ends.
    struct Scheme {
        // Member initialisers run before the constructor body, so this stores the old scheme
        // before kMobile overwrites it.
        int before = engine::vehicle::ControlSettings::Shared().controlType;
        Scheme() { engine::vehicle::ControlSettings::Shared().controlType = engine::vehicle::ControlSettings::kMobile; }
        ~Scheme() { engine::vehicle::ControlSettings::Shared().controlType = before; }
    } mobile;
    // The scheme is already switched at this point, and must be: the pedals are looked up straight
    // after the load, before any frame.
    Load(false);
    engine::GameObject* controls = world.Find("DrivingControls");
    ASSERT_NE(controls, nullptr) << "the pedals show for the touch scheme";
    StepFrames(2);  // laid out
    // Turns a laid-out rectangle into the point a finger would press: a corner at (100, 200) with
    // size 80 x 60 gives (140, 230). It needs the layout frames above to have run.
    auto centre = [&](const char* name) {
        const auto& r = world.Find(name)->GetComponent<engine::ui::RectTransform>()->WindowRect();
        return engine::Vec2(r.x + r.width / 2, r.y + r.height / 2);
    };
    const engine::Vec3 start = Car()->transform.Position();
    // The two touches carry different ids, so they count as two fingers. Neither gets another
    // event until its Ended, and both pedals must stay pressed for the whole two seconds.
    world.input.QueueTouch(1, centre("Gas"), engine::TouchPhase::Began);
    world.input.QueueTouch(2, centre("Right"), engine::TouchPhase::Began);
    StepSeconds(2);
    const auto* pedals = controls->GetComponent<engine::vehicle::OnScreenControls>();
    EXPECT_TRUE(pedals->gasPressed);
    EXPECT_TRUE(pedals->rightPressed);
    EXPECT_FALSE(pedals->leftPressed);
    // Displacement from the start: +z is forward along the track and +x is to the right.
    const engine::Vec3 moved = Car()->transform.Position() - start;
    EXPECT_GT(moved.z, 3.0f) << "gas drives the car forward";
    EXPECT_GT(moved.x, 0.05f) << "and it turns right";
    world.input.QueueTouch(1, centre("Gas"), engine::TouchPhase::Ended);
    world.input.QueueTouch(2, centre("Right"), engine::TouchPhase::Ended);
    StepFrames(2);
    EXPECT_FALSE(pedals->gasPressed);
    EXPECT_FALSE(pedals->rightPressed);
}

// Find skips inactive objects and FindIncludingInactive does not, so the pair shows that the
// pedals exist but are switched off. It counts on the shared scheme not being left on kMobile by
// another test.
TEST_F(DemoScene, KeyboardSchemeHidesThePedals) {
    Load(false);
    EXPECT_EQ(world.Find("DrivingControls"), nullptr);
    EXPECT_NE(world.FindIncludingInactive("DrivingControls"), nullptr);
}

struct Rgb {
    int r, g, b;
};

TEST_F(DemoScene, DrawnForRealShowsSkyTheLitCarAndHudText) {
    // Has to be set before the window is created, because SDL reads it when its video part starts.
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    constexpr int kW = 640, kH = 360;
    auto window = engine::render::Window::Create({.width = kW, .height = kH, .vsync = false, .hidden = true});
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context on the offscreen driver (libegl1, libegl-mesa0 missing?)";
    auto renderer = engine::render::GlRenderer::Create(*window);
    ASSERT_NE(renderer, nullptr);
    Load(false, kW, kH);
    StepFrames(30);
    renderer->Render(world, ui->DrawList());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(px, w, h));
    // Four bytes per pixel, rows w pixels wide, row 0 at the top: with w = 640, at(10, 2) reads
    // from byte (2 * 640 + 10) * 4 = 5160. There is no range check, so callers must stay inside
    // the picture.
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };

    // Middle column, four rows below the top edge. Blue has to lead red by more than 30, so a
    // white or grey clear colour does not pass as sky.
    const Rgb sky = at(kW / 2, 4);
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(sky.b, sky.r + 30);

    auto* cam = engine::render::Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 s = cam->WorldToScreenPoint(Car()->transform.Position(), {kW, kH});
    // A car outside the picture would make the pixel count below meaningless, so the test stops
    // here.
    ASSERT_TRUE(s.x > 0 && s.x < kW && s.y > 0 && s.y < kH);
    // Around where the car stands: its red body, lit by the sun (the dark cabin sits on top of it).
    int red = 0;
    // The box is 60 x 60 = 3600 pixels, so the 400 asked for is about a ninth of it.
    for (int y = static_cast<int>(s.y) - 20; y < static_cast<int>(s.y) + 40; ++y)
        for (int x = static_cast<int>(s.x) - 30; x < static_cast<int>(s.x) + 30; ++x) {
            // Where the box reaches past the picture, edge pixels are read again instead of
            // indexing outside the buffer.
            const Rgb c = at(std::clamp(x, 0, kW - 1), std::clamp(y, 0, kH - 1));
            // Adds 1 for a clearly red pixel: (200, 60, 60) counts, while (200, 130, 60) does not,
            // since 200 is not above 130 + 80.
            red += c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80;
        }
    EXPECT_GT(red, 400) << "lit red car body pixels";

    // The speed panel (top left, 300 x 112 reference units = half that here): dark card, white text.
    int bright = 0, dark = 0;
    // Stays just inside the panel's 150 x 56 pixels and covers 146 x 52 = 7592 of them; 2000 dark
    // ones are roughly a quarter.
    for (int y = 14; y < 66; ++y)
        for (int x = 14; x < 160; ++x) {
            const Rgb c = at(x, y);
            // The weights 3, 6 and 1 add up to 10, so luma stays within 0 to 255: white gives 255,
            // and (100, 50, 20) gives 62, which counts as dark.
            const int luma = (c.r * 3 + c.g * 6 + c.b) / 10;
            bright += luma > 200;
            dark += luma < 70;
        }
    EXPECT_GT(bright, 150) << "text pixels of the speed label";
    EXPECT_GT(dark, 2000) << "the dark panel behind it";
}

}  // namespace

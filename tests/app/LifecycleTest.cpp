// The phone as SDL reports it, each event sent through SDL's queue to the game's window (SDL's
// off-screen EGL driver) with the menu scene up: going to the background and coming back, the back
// key, low memory, a GL context lost in the background, and fingers on the screen.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Lifecycle.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/BackKey.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/Notifications.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PageHandler.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

constexpr int kW = 480, kH = 270;

// Records the pause moments and the back key as a component of the game sees them.
class PauseProbe : public engine::Component {
public:
    std::vector<bool> pauses;
    int backPresses = 0;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void Update() override { backPresses += engine::platform::BackKey::Pressed(world()); }
};

class PhoneWindow : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        env_ = std::make_unique<testing_support::ScopedEnv>("SDL_VIDEODRIVER", "offscreen");
        window_ = engine::render::Window::Create({.width = kW, .height = kH, .vsync = false, .hidden = true});
        if (window_) renderer_ = engine::render::GlRenderer::Create(*window_);
        if (!renderer_) GTEST_SKIP() << "no OpenGL context on SDL's off-screen driver (libegl1, libegl-mesa0?)";
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        ui_ = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = kW, .screenHeight = kH});
        // As the program has it, kept in memory and shown nowhere.
        engine::services::NotificationsDesc reminders;
        reminders.show = [](const engine::services::Notification&) { return true; };
        world.AddSystem<engine::services::Notifications>(&world, std::move(reminders));
        game::RunReport::Clear();
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        game::LevelSelection::levelNumber = 0;
        world.SetTimeScale(1);
        lifecycle_ = std::make_unique<app::Lifecycle>(world, *window_, renderer_.get(), ui_);
        game::GameSetup setup;
        setup.autopilot = true;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepSeconds(2);
        ASSERT_EQ(world.ActiveSceneName(), game::kMenuScene);
        engine::GameObject* probeObject = world.CreateObject("Probe");
        probe_ = probeObject->AddComponent<PauseProbe>();
        StepFrames(1);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        lifecycle_.reset();
        renderer_.reset();
        window_.reset();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    // Sends `type` through SDL's queue and runs a frame of the program's loop: events, the step, a draw.
    void Send(Uint32 type, SDL_Keycode key = 0) {
        SDL_Event e{};
        e.type = type;
        if (key) {
            e.key.keysym.sym = key;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Frame();
    }
    void Frame() {
        lifecycle_->Apply(window_->PollEvents(world.input));
        world.Step(testing_support::kFrame);
        renderer_->Render(world, ui_->DrawList());
    }
    std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->ReadPixels(px, w, h));
        return px;
    }

    std::unique_ptr<testing_support::ScopedEnv> env_;
    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::render::GlRenderer> renderer_;
    std::unique_ptr<app::Lifecycle> lifecycle_;
    engine::ui::UiSystem* ui_ = nullptr;
    PauseProbe* probe_ = nullptr;
};

TEST_F(PhoneWindow, TheBackgroundPausesTheGameAndSchedulesTheRemindersWhichTheReturnCancels) {
    auto* reminders = world.GetSystem<engine::services::Notifications>();
    ASSERT_NE(reminders, nullptr);
    reminders->CancelAll();
    Send(SDL_APP_WILLENTERBACKGROUND);
    Send(SDL_APP_DIDENTERBACKGROUND);  // the second of the pair changes nothing more
    EXPECT_EQ(probe_->pauses, std::vector<bool>{true});
    EXPECT_TRUE(world.ApplicationPaused());
    EXPECT_EQ(reminders->Pending().size(), 5u) << "the five return reminders";
    auto* audio = world.GetSystem<engine::audio::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->Paused()) << "the sound stops in the background";

    Send(SDL_APP_WILLENTERFOREGROUND);
    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(world.ApplicationPaused());
    EXPECT_FALSE(audio->Paused());
    EXPECT_TRUE(reminders->Pending().empty()) << "coming back cancels the reminders";
}

TEST_F(PhoneWindow, TheAndroidBackKeyIsTheBackKey) {
    Send(SDL_KEYDOWN, SDLK_AC_BACK);
    EXPECT_EQ(probe_->backPresses, 1);
    Send(SDL_KEYUP, SDLK_AC_BACK);
    EXPECT_EQ(probe_->backPresses, 1);
    {
        // A full-screen layer (an advert) holds it: the game under it does not see the press.
        engine::platform::BackKey::Hold hold(world);
        Send(SDL_KEYDOWN, SDLK_AC_BACK);
        Send(SDL_KEYUP, SDLK_AC_BACK);
    }
    Frame();
    EXPECT_EQ(probe_->backPresses, 1);
}

TEST_F(PhoneWindow, LowMemoryLetsGoOfWhatIsNotDrawnAndSaysSo) {
    Frame();
    // The settings page in place of the main menu: the menu's strings and art are no longer drawn.
    game::PageHandler& pages = *game::PageHandler::instance;
    pages.menuPage->SetActive(false);
    pages.settingspage->SetActive(true);
    for (int i = 0; i < 3; ++i) Frame();
    const size_t textures = renderer_->CachedTextureCount();

    testing_support::LogCapture log;
    Send(SDL_APP_LOWMEMORY);
    EXPECT_TRUE(log.Contains("low memory")) << "a log line says what was let go";
    EXPECT_LT(renderer_->CachedTextureCount(), textures) << "textures not drawn leave the GPU";
    // The main menu comes back whole.
    pages.settingspage->SetActive(false);
    pages.menuPage->SetActive(true);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_GT(renderer_->CachedTextureCount(), 0u);
}

TEST_F(PhoneWindow, ALostContextHasTheTexturesAndMeshesMadeAgain) {
    // A box before a camera of its own, under the menu's art and text.
    engine::GameObject* camera = world.CreateObject("Box Camera");
    camera->AddComponent<engine::render::Camera>();
    engine::GameObject* box = world.CreateObject("Box");
    box->transform.SetPosition({0, 0, 6});
    box->AddComponent<engine::render::MeshRenderer>(engine::render::Mesh::Box({2, 2, 2}), nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    renderer_->Render(world, ui_->DrawList());
    const std::vector<uint8_t> before = Pixels();
    const size_t meshes = renderer_->CachedMeshCount(), textures = renderer_->CachedTextureCount();
    ASSERT_GT(meshes, 0u);
    ASSERT_GT(textures, 0u);

    // As SDL does on a phone when the context did not survive the background: a new one in its place,
    // then the event.
    SDL_GLContext old = SDL_GL_GetCurrentContext();
    SDL_GLContext fresh = SDL_GL_CreateContext(window_->Handle());
    ASSERT_NE(fresh, nullptr) << SDL_GetError();
    SDL_GL_DeleteContext(old);
    ASSERT_EQ(SDL_GL_MakeCurrent(window_->Handle(), fresh), 0);
    // The same frame again (the menu moves), on the new context.
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    lifecycle_->Apply(window_->PollEvents(world.input));
    renderer_->Render(world, ui_->DrawList());
    // Made again as drawn: at most what was there before.
    EXPECT_GT(renderer_->CachedMeshCount(), 0u);
    EXPECT_LE(renderer_->CachedMeshCount(), meshes);
    EXPECT_GT(renderer_->CachedTextureCount(), 0u);
    EXPECT_LE(renderer_->CachedTextureCount(), textures);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<uint8_t> after = Pixels();
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < after.size(); ++i) differing += std::abs(int(after[i]) - int(before[i])) > 8;
    EXPECT_LT(differing, after.size() / 200) << "the menu looks as it did before the context was lost";
}

TEST_F(PhoneWindow, SdlFingerEventsPressThePagesButtons) {
    game::PageHandler& pages = *game::PageHandler::instance;
    ASSERT_TRUE(pages.menuPage->ActiveSelf());
    engine::GameObject* play = nullptr;
    for (auto* b : world.FindObjectsOfType<engine::ui::Button>())
        if (b->gameObject().Name() == "Play Button") play = &b->gameObject();
    ASSERT_NE(play, nullptr);
    ui_->EnsureLayout();
    const auto r = play->GetComponent<engine::ui::RectTransform>()->WindowRect();
    // SDL gives a finger's place as a share of the window.
    auto finger = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5;
        e.tfinger.x = (r.x + r.width / 2) / kW;
        e.tfinger.y = (r.y + r.height / 2) / kH;
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Frame();
    };
    finger(SDL_FINGERDOWN);
    EXPECT_TRUE(pages.menuPage->ActiveSelf()) << "a button acts when the finger lifts";
    finger(SDL_FINGERUP);
    StepFrames(2);
    EXPECT_FALSE(pages.menuPage->ActiveSelf());
    EXPECT_TRUE(pages.carSelectionPage->ActiveSelf()) << "PLAY opens the car page";
}

}  // namespace

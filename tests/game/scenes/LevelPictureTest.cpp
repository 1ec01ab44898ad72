// Each level drawn for real, as a player sees it: the scene's environment, the level dressed by its
// look, car 0 built by its model and the chase camera behind it, a few seconds into the autopilot's
// run. The pictures must show the environment's sky, the car's paint where the car stands and the track
// below it. With SKYWAY_LEVEL_PICTURES=DIR set, every picture is also written there as levelNN.png
// (a developer's view of all levels side by side).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/level/CarCatalogue.h"
#include "game/level/CarModel.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelData.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLook.h"
#include "game/level/PlayerScript.h"
#include "game/scenes/CanyonEnvironment.h"
#include "game/scenes/CityEnvironment.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/SeaEnvironment.h"
#include "support/ScopedEnv.h"
#include "support/ContentDir.h"

namespace game {
namespace {

constexpr int kW = 640, kH = 360;

struct Rgb {
    int r, g, b;
};

struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

class LevelPicture : public ::testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite() {
        env_ = new testing_support::ScopedEnv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen");
        window_ = engine::render::Window::Create({.width = kW, .height = kH, .vsync = false, .hidden = true}).release();
        if (window_) renderer_ = engine::render::GlRenderer::Create(*window_).release();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        delete env_;
        renderer_ = nullptr;
        window_ = nullptr;
        env_ = nullptr;
    }
    static inline testing_support::ScopedEnv* env_ = nullptr;
    static inline engine::render::Window* window_ = nullptr;
    static inline engine::render::GlRenderer* renderer_ = nullptr;
};

// A level set up as a player meets it, stepped on the manual clock and drawn on request.
struct LevelShot {
    std::optional<LevelDesc> level;
    CarCatalogue cars;
    engine::World world;
    engine::ui::UiSystem* ui = nullptr;
    engine::GameObject* car = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* root = nullptr;
};

std::unique_ptr<LevelShot> SetUpLevel(size_t index) {
    const std::string content = testing_support::ContentDir();
    const LevelCatalogue list = LevelCatalogue::Read(content + "/levels.json", "levels.json");
    if (index >= list.levels.size()) return nullptr;
    const LevelEntry& entry = list.levels[index];
    auto shot = std::make_unique<LevelShot>();
    auto read = LevelFile::Read(content + "/" + entry.file, entry.file);
    if (!read) return nullptr;
    shot->level = std::move(read);
    shot->cars = CarCatalogue::Read(content + "/cars.json", "cars.json");
    if (shot->cars.cars.empty() || !shot->cars.cars[0]) return nullptr;
    engine::World& world = shot->world;
    shot->ui = &AddGameSystems(world, {.audioDevice = false, .screenWidth = kW, .screenHeight = kH});
    // The level's own setting, else its scene's, as the game chooses.
    const std::string setting = !entry.setting.empty() ? entry.setting : entry.scene == "InGame1" ? "sea" : "canyon";
    const LevelDesc& level = *shot->level;
    world.Build([&] {
        const EnvironmentLooks& looks = GameContent::Get(content).environments;
        if (setting == "city") CityEnvironment::Build(world, looks.city);
        else if (setting == "canyon") CanyonEnvironment::Build(world, looks.canyon);
        else SeaEnvironment::Build(world, looks.sea);
        LevelBuildOptions options;
        options.decorate = LevelLook::Decorator(world);
        shot->root = LevelFile::Build(world, level, options);
        const auto& tuning = shot->cars.cars[0]->tuning;
        shot->car = engine::vehicle::CarController::CreateCar(world, tuning, level.start.position,
                                                              engine::Quat(glm::radians(level.start.rotation)));
        CarModel::Build(world, *shot->car, shot->cars.cars[0]->look, tuning);
        shot->car->AddComponent<PlayerScript>();
        shot->car->AddComponent<engine::vehicle::Autopilot>()->line = level.drivingLine;
        shot->camera = world.CreateObject("Main Camera");
        shot->camera->SetTag("MainCamera");
        auto* cam = shot->camera->AddComponent<engine::render::Camera>();
        cam->farClipPlane = index == 5 ? 65 : 1200;  // level 6 is played with a short view
        shot->camera->AddComponent<engine::vehicle::FollowCamera>();
    });
    shot->root->SetActive(true);
    shot->camera->GetComponent<engine::vehicle::FollowCamera>()->SetTarget(shot->car);
    // As once the countdown panel comes in: the goal marker, and the intro camera it carries, go.
    if (LevelData* data = shot->root->GetComponent<LevelData>(); data && data->levelTarget)
        data->levelTarget->SetActive(false);
    return shot;
}

TEST_P(LevelPicture, ShowsTheSkyTheCarAndTheTrack) {
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context (libegl1, libegl-mesa0 missing?)";
    auto shot = SetUpLevel(GetParam());
    ASSERT_TRUE(shot);
    engine::World& world = shot->world;
    engine::GameObject* car = shot->car;
    const CarCatalogue& cars = shot->cars;
    // Into the run: past the start, and on most levels up to or over the first ramp.
    for (int i = 0; i < 4 * 60; ++i) world.Step(1.0 / 60);

    renderer_->Render(world, shot->ui->DrawList());
    Picture pic;
    ASSERT_TRUE(renderer_->ReadPixels(pic.px, pic.w, pic.h));
    ASSERT_EQ(pic.w, kW);
    if (const char* dir = std::getenv("SKYWAY_LEVEL_PICTURES")) {
        char name[32];
        std::snprintf(name, sizeof name, "/level%02zu.png", GetParam() + 1);
        EXPECT_TRUE(renderer_->Screenshot(dir + std::string(name)));
    }

    // The sky at the top: between the sky's zenith and horizon colours (the chase camera looks a
    // little down, so the top row is not the zenith).
    const Rgb sky = pic.At(kW / 2, 3);
    const auto& theSky = engine::render::RenderSettings::Of(world).Sky();
    auto between = [](int v, float a, float b) {
        return v >= std::min(a, b) * 255 - 40 && v <= std::max(a, b) * 255 + 40;
    };
    EXPECT_TRUE(between(sky.r, theSky.topColor.r, theSky.horizonColor.r) &&
                between(sky.g, theSky.topColor.g, theSky.horizonColor.g) &&
                between(sky.b, theSky.topColor.b, theSky.horizonColor.b))
        << "sky " << sky.r << " " << sky.g << " " << sky.b;

    // The car's paint around where it stands on screen.
    auto* cam = engine::render::Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 s = cam->WorldToScreenPoint(car->transform.Position(), {kW, kH});
    ASSERT_TRUE(s.x > 0 && s.x < kW && s.y > 0 && s.y < kH) << "car off screen";
    const Color32 paint = cars.cars[0]->look.bodyColor;
    int body = 0;
    for (int y = static_cast<int>(s.y) - 30; y < static_cast<int>(s.y) + 30; ++y)
        for (int x = static_cast<int>(s.x) - 40; x < static_cast<int>(s.x) + 40; ++x) {
            const Rgb c = pic.At(x, y);
            body += std::abs(c.r - paint.r) + std::abs(c.g - paint.g) + std::abs(c.b - paint.b) < 120 && c.r > c.g + 50;
        }
    EXPECT_GT(body, 150) << "car body pixels";

    // Below the car the deck: darker than the sky and not the sky's colour.
    const Rgb deck = pic.At(kW / 2, kH - 6);
    EXPECT_GT(std::abs(deck.r - sky.r) + std::abs(deck.g - sky.g) + std::abs(deck.b - sky.b), 60)
        << "track below the car";
}

// Sunlit decks and walls keep their texture: through the run, no picture has a large patch burnt
// to white (every channel at the top of the range, which is what an over-bright lit surface gives).
TEST_P(LevelPicture, NoLargeSurfaceBurntToWhite) {
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context (libegl1, libegl-mesa0 missing?)";
    auto shot = SetUpLevel(GetParam());
    ASSERT_TRUE(shot);
    constexpr double kMaxWhiteShare = 0.02;
    for (int second = 1; second <= 16; ++second) {
        for (int i = 0; i < 60; ++i) shot->world.Step(1.0 / 60);
        if (second % 3) continue;
        renderer_->Render(shot->world, shot->ui->DrawList());
        Picture pic;
        ASSERT_TRUE(renderer_->ReadPixels(pic.px, pic.w, pic.h));
        int white = 0;
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x) {
                const Rgb c = pic.At(x, y);
                white += std::min({c.r, c.g, c.b}) >= 250;
            }
        const double share = static_cast<double>(white) / (pic.w * pic.h);
        EXPECT_LT(share, kMaxWhiteShare) << "at " << second << " s, " << share * 100 << "% of the picture is white";
        if (const char* dir = std::getenv("SKYWAY_LEVEL_PICTURES")) {
            char name[40];
            std::snprintf(name, sizeof name, "/level%02zu-%02ds.png", GetParam() + 1, second);
            EXPECT_TRUE(renderer_->Screenshot(dir + std::string(name)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPicture, ::testing::Range<size_t>(0, 24), [](const auto& paramInfo) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02zu", paramInfo.param + 1);
    return std::string(name);
});

}  // namespace
}  // namespace game

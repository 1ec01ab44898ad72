// The menu's states told apart by players who see colours differently: the level grid and the car
// page as the program builds them, composited on the CPU at a small size, seen through a simulation of
// protanopia, deuteranopia and tritanopia (and as they are). Each pair of states a player must tell
// apart must stay at least 3:1 apart in luminance contrast, the floor WCAG 2 sets for the parts of a
// control that carry its state (success criterion 1.4.11): hue alone does not count, since the
// simulations take most of it away. With SKYWAY_COLOUR_SHOTS=DIR set, every picture is also written
// there (name-vision.png) to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Language.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/Languages.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PageHandler.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/LevelGridPages.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/SaveData.h"
#include "support/ContentDir.h"
#include "support/WorldFixture.h"
#include "support/ui/ColourVision.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::store::Prefs;
using engine::ui::testing::ContrastRatio;
using engine::ui::testing::MeanColour;
using engine::ui::testing::Picture;
using engine::ui::testing::Simulate;
using engine::ui::testing::Vision;
using engine::ui::testing::VisionName;
using game::SaveData;

constexpr int kW = 640, kH = 360;
constexpr double kFloor = 3.0;

class ColourVision : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        ui = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = kW, .screenHeight = kH});
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        world.SetTimeScale(1);
        // Pages open without sliding, so one frame shows them at rest.
        engine::tween::TweenSystem::SetReducedMotion(true);
        // Two levels open of the grid; the first car owned, the second not.
        Prefs::SetInt(SaveData::levelUnlocked, 2);
        Prefs::SetString(SaveData::vehicleUnlocked, "1000000000");
        world.Build([&] { world.CreateObject("Car Choice")->AddComponent<game::CarSelection>(); });
        game::GameSetup setup;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepFrames(2);
        ASSERT_EQ(world.ActiveSceneName(), game::kMenuScene);
    }
    void TearDown() override {
        engine::tween::TweenSystem::SetReducedMotion(false);
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    Picture Shot(const std::string& name) {
        StepSeconds(1.5);  // the page's fade and the bars' glide are over
        Picture pic = engine::ui::testing::Composite(ui->DrawList(), kW, kH);
        if (const char* dir = std::getenv("SKYWAY_COLOUR_SHOTS"))
            for (Vision v : engine::ui::testing::kVisions)
                engine::ui::testing::SavePng(Simulate(v, pic),
                                             std::string(dir) + "/" + name + "-" + std::string(VisionName(v)) + ".png");
        return pic;
    }
    // The object `name` somewhere under `root`, shown or not.
    static GameObject* Under(GameObject& root, const std::string& name) {
        for (int i = 0; i < root.transform.ChildCount(); ++i) {
            GameObject& child = root.transform.GetChild(i)->gameObject();
            if (child.Name() == name) return &child;
            if (GameObject* found = Under(child, name)) return found;
        }
        return nullptr;
    }
    static engine::render::UiRect RectOf(GameObject& root, const std::string& name) {
        GameObject* o = Under(root, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::ui::RectTransform>()->WindowRect() : engine::render::UiRect{};
    }
    game::PageHandler& Pages() const { return *game::PageHandler::instance; }

    engine::ui::UiSystem* ui = nullptr;
};

// The simulations themselves: a grey stays the grey it was for every vision (each matrix keeps white
// white), a protanope sees red darker, a deuteranope cannot tell this red from this olive that a
// normal eye tells apart at once, and a tritanope sees blue and green closer together.
TEST(ColourSimulation, KeepsGreysAndLosesTheHuesEachDeficiencyLoses) {
    for (Vision v : engine::ui::testing::kVisions)
        for (float g : {0.0f, 0.2f, 0.5f, 1.0f}) {
            const Vec3 s = Simulate(v, Vec3(g));
            EXPECT_NEAR(s.x, g, 0.01f) << VisionName(v);
            EXPECT_NEAR(s.y, g, 0.01f) << VisionName(v);
            EXPECT_NEAR(s.z, g, 0.01f) << VisionName(v);
        }
    const Vec3 red(0.9f, 0.1f, 0.1f);
    EXPECT_LT(engine::ui::testing::RelativeLuminance(Simulate(Vision::Protanopia, red)),
              0.6 * engine::ui::testing::RelativeLuminance(red));
    const auto distance = [](Vision v, Vec3 a, Vec3 b) { return glm::length(Simulate(v, a) - Simulate(v, b)); };
    const Vec3 olive(0.55f, 0.45f, 0.1f), redder(0.75f, 0.35f, 0.12f);
    EXPECT_LT(distance(Vision::Deuteranopia, olive, redder), 0.5f * distance(Vision::Normal, olive, redder));
    const Vec3 blue(0.2f, 0.5f, 0.9f), green(0.2f, 0.7f, 0.6f);
    EXPECT_LT(distance(Vision::Tritanopia, blue, green), 0.6f * distance(Vision::Normal, blue, green));
}

// A region of a window rect in fractions of its size (x0, y0, x1, y1 from its top left).
struct Part {
    float x0, y0, x1, y1;
};
Vec3 MeanOf(const Picture& pic, const engine::render::UiRect& r, Part p) {
    return MeanColour(pic, static_cast<int>(r.x + r.width * p.x0), static_cast<int>(r.y + r.height * p.y0),
                      static_cast<int>(r.x + r.width * p.x1), static_cast<int>(r.y + r.height * p.y1));
}

// Two looks a player must tell apart, each a region of a picture, compared under every simulation.
struct StatePair {
    std::string what;
    const Picture* first;
    engine::render::UiRect firstRect;
    const Picture* second;
    engine::render::UiRect secondRect;
    Part part;
};

void ExpectApart(const StatePair& pair) {
    for (Vision v : engine::ui::testing::kVisions) {
        const Vec3 a = Simulate(v, MeanOf(*pair.first, pair.firstRect, pair.part));
        const Vec3 b = Simulate(v, MeanOf(*pair.second, pair.secondRect, pair.part));
        EXPECT_GE(ContrastRatio(a, b), kFloor) << pair.what << " under " << VisionName(v);
    }
}

// The face of an open level's button against a locked one's of the same colour, beside the picture
// and clear of the number; the grid opens with levels 1 and 2 open.
TEST_F(ColourVision, OpenAndLockedLevelsStandApartAndEveryLockedOneShowsItsPadlock) {
    Pages().Open_LevelSelectionPage();
    const Picture pic = Shot("level-grid");
    GameObject& page = *Pages().levelSelectionPage;
    const game::GameContent& content = game::GameContent::Get(testing_support::ContentDir());
    int locked = 0;
    for (int n = 3; n <= game::LevelGridPages::kPerPage; ++n) {
        if (content.SceneOf(n) != content.SceneOf(1)) continue;
        ExpectApart({"level 1 and level " + std::to_string(n),
                     &pic,
                     RectOf(page, "Level 1"),
                     &pic,
                     RectOf(page, "Level " + std::to_string(n)),
                     {0.55f, 0.09f, 0.67f, 0.32f}});
        ++locked;
    }
    EXPECT_GT(locked, 0) << "no locked level of level 1's colour on the first page";
    // The padlock and the word carry the state too, in every language the grid is shown in.
    game::Languages::Install();
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(engine::i18n::Language::Set(language));
        Pages().Open_MenuPage();
        StepFrames(2);
        Pages().Open_LevelSelectionPage();
        StepFrames(2);
        for (int n = 1; n <= game::LevelGridPages::kPerPage; ++n) {
            GameObject* button = Under(page, "Level " + std::to_string(n));
            ASSERT_NE(button, nullptr);
            engine::Transform* lock = button->transform.Find("Lock");
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->gameObject().ActiveSelf(), n > 2) << "level " << n << " in " << language;
        }
    }
    engine::i18n::Language::Reset();
}

// Each rating bar's fill against its empty track, and the owned car's mark against the same corner
// of a car not owned (the second car, a press of the next arrow away).
TEST_F(ColourVision, RatingBarsAndTheOwnedMarkStandApart) {
    Pages().Open_CarSelectionPage();
    const Picture owned = Shot("car-page");
    GameObject& page = *Pages().carSelectionPage;
    game::CarSelection* cs = page.GetComponent<game::CarSelection>();
    ASSERT_NE(cs, nullptr);
    const game::VehicleDetails& d = cs->vehicledetails.at(0);
    const std::pair<const char*, float> bars[] = {
        {"TOP SPEED", d.maxSpeedVal}, {"ACCELERATION", d.accelerationVal}, {"HANDLING", d.handlingVal}};
    for (const auto& [caption, rating] : bars) {
        ASSERT_GT(rating, 15);
        ASSERT_LT(rating, 85);
        const engine::render::UiRect bar = RectOf(page, std::string(caption) + " Bar");
        const Vec3 fill = MeanOf(owned, bar, {0.04f, 0.3f, rating / 100 - 0.06f, 0.7f});
        const Vec3 empty = MeanOf(owned, bar, {rating / 100 + 0.06f, 0.3f, 0.96f, 0.7f});
        for (Vision v : engine::ui::testing::kVisions)
            EXPECT_GE(ContrastRatio(Simulate(v, fill), Simulate(v, empty)), kFloor)
                << caption << " under " << VisionName(v);
        // And the figure says it without the bar.
        GameObject* figure = Under(page, std::string(caption) + " Rating");
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->GetComponent<engine::ui::Text>()->GetText(), std::to_string(std::lround(rating)));
    }

    const engine::render::UiRect mark = RectOf(page, "Owned Mark");
    cs->NextClick();
    const Picture notOwned = Shot("car-page-not-owned");
    EXPECT_FALSE(Under(page, "Owned Mark")->ActiveSelf());
    ExpectApart({"the owned mark", &owned, mark, &notOwned, mark, {0.1f, 0.15f, 0.9f, 0.85f}});
}
}  // namespace

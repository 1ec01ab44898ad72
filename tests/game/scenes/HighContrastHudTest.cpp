// The level's HUD with the high-contrast option, as the program builds level 2: every figure's plate
// turns opaque, so what is behind (a bright sky, a dark scene: here the colour the UI is composited
// over) no longer shows through, and every figure's glyphs are at least 7:1 against their plate (the
// WCAG 2 enhanced level for text). The option applies while the level runs, and turned off brings the
// HUD back as built. With SKYWAY_COLOUR_SHOTS=DIR set, the HUD pictures are written there too, each also
// through the three colour-vision simulations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/PlayerOptions.h"
#include "game/frontend/Theme.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/HudContrast.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ContentDir.h"
#include "support/WorldFixture.h"
#include "support/ui/ColourVision.h"

namespace {

using engine::Vec3;
using engine::Vec4;
using engine::ui::testing::ContrastRatio;
using engine::ui::testing::Picture;
using engine::ui::testing::Vision;
using game::PlayerOptions;

constexpr int kW = 640, kH = 360;

struct Backdrop {
    const char* name;
    Vec4 colour;
};
constexpr Backdrop kBackdrops[] = {{"bright-sky", {0.82f, 0.92f, 1.0f, 1}}, {"dark-scene", {0.03f, 0.03f, 0.06f, 1}}};

// The commonest colour in a window rect: a solid plate's face, whatever is drawn on it.
Vec3 Commonest(const Picture& pic, const engine::render::UiRect& r) {
    std::map<uint32_t, int> counts;
    for (int y = std::max(0, int(r.y)); y < std::min(pic.height, int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(pic.width, int(r.x + r.width)); ++x) {
            const uint8_t* p = &pic.rgba[(size_t(y) * pic.width + x) * 4];
            ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
        }
    uint32_t best = 0;
    int most = -1;
    for (const auto& [key, n] : counts)
        if (n > most) best = key, most = n;
    return Vec3(float(best >> 16 & 255), float(best >> 8 & 255), float(best & 255)) / 255.0f;
}

class HighContrastHud : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        ui = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = kW, .screenHeight = kH});
        game::RunReport::Clear();
        game::GameSetup setup;
        setup.level = 2;  // level 1 waits on its help popup
        setup.car = 0;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepSeconds(0.5);
        ASSERT_NE(game::GameManager::_instance(), nullptr);
        engine::GameObject* root = world.Find("Game UI");
        ASSERT_NE(root, nullptr);
        contrast = root->GetComponent<game::HudContrast>();
        ASSERT_NE(contrast, nullptr);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    Picture Shot(const Backdrop& backdrop, const std::string& name) {
        Picture pic = engine::ui::testing::Composite(ui->DrawList(), kW, kH, backdrop.colour);
        if (const char* dir = std::getenv("SKYWAY_COLOUR_SHOTS"))
            for (Vision v : engine::ui::testing::kVisions)
                engine::ui::testing::SavePng(engine::ui::testing::Simulate(v, pic),
                                             std::string(dir) + "/" + name + "-" + backdrop.name + "-" +
                                                 std::string(engine::ui::testing::VisionName(v)) + ".png");
        return pic;
    }
    static engine::render::UiRect RectOf(engine::ui::Graphic* g) {
        return g->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
    }

    engine::ui::UiSystem* ui = nullptr;
    game::HudContrast* contrast = nullptr;
};

TEST_F(HighContrastHud, FiguresStandOnOpaquePlatesAtSevenToOneOverABrightSkyAndADarkScene) {
    ASSERT_FALSE(contrast->Shown());
    PlayerOptions::SetHighContrast(true);
    StepFrames(1);
    ASSERT_TRUE(contrast->Shown()) << "the option applies on the next frame";

    const auto plates = contrast->Plates();
    const auto texts = contrast->PlatedTexts();
    ASSERT_GE(plates.size(), 4u) << "level badge, stars, time and speedometer";
    ASSERT_GE(texts.size(), 5u);
    std::vector<Picture> pictures;
    for (const Backdrop& b : kBackdrops) pictures.push_back(Shot(b, "hud-high-contrast"));

    for (engine::ui::Image* plate : plates) {
        if (!plate->gameObject().ActiveInHierarchy()) continue;
        const Vec3 bright = Commonest(pictures[0], RectOf(plate)), dark = Commonest(pictures[1], RectOf(plate));
        EXPECT_LT(ContrastRatio(bright, dark), 1.02) << plate->gameObject().Name() << " lets the backdrop through";
    }
    int checked = 0;
    for (engine::ui::Text* text : texts) {
        const engine::render::UiRect drawn = text->DrawnRect();
        if (!text->gameObject().ActiveInHierarchy() || drawn.width <= 0) continue;
        ++checked;
        // The plate the text stands on is its nearest parent with a plate's face.
        const engine::ui::Image* plate = nullptr;
        for (engine::Transform* t = text->transform().Parent(); t && !plate; t = t->Parent())
            if (auto* image = t->gameObject().GetComponent<engine::ui::Image>();
                image && image->GetSprite() == game::Theme::SolidPlate())
                plate = image;
        ASSERT_NE(plate, nullptr) << text->GetText();
        for (size_t b = 0; b < pictures.size(); ++b) {
            const Vec3 face = Commonest(pictures[b], RectOf(const_cast<engine::ui::Image*>(plate)));
            int glyph = 0;
            for (int y = int(drawn.y); y < int(drawn.y + drawn.height); ++y)
                for (int x = int(drawn.x); x < int(drawn.x + drawn.width); ++x)
                    glyph += ContrastRatio(Vec3(pictures[b].At(x, y)), face) >= 7;
            EXPECT_GE(glyph, 8) << "\"" << text->GetText() << "\" over " << kBackdrops[b].name;
        }
    }
    EXPECT_GE(checked, 5);
}

TEST_F(HighContrastHud, TurnedOffTheHudIsAsBuiltAgain) {
    PlayerOptions::SetHighContrast(true);
    StepFrames(1);
    for (engine::ui::Image* plate : contrast->Plates())
        EXPECT_EQ(plate->GetSprite(), game::Theme::SolidPlate()) << plate->gameObject().Name();
    for (engine::ui::Text* text : contrast->PlatedTexts()) EXPECT_EQ(text->Color(), Vec4(1)) << text->GetText();
    PlayerOptions::SetHighContrast(false);
    StepFrames(1);
    EXPECT_FALSE(contrast->Shown());
    for (engine::ui::Image* plate : contrast->Plates())
        EXPECT_EQ(plate->GetSprite(), game::Theme::DarkPanel()) << plate->gameObject().Name();
    for (engine::ui::Text* text : contrast->PlatedTexts()) EXPECT_LT(text->style.outlineWidth, 3.5f) << text->GetText();
}

}  // namespace

// The game scenes' life as the program builds them: each scene's landscape in detail groups, the
// level's actors with their animations, hidden markers, and the touch switch only where it belongs.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/AutoSwitchControls.h"
#include "game/level/BirdsController.h"
#include "game/level/HelicopterController.h"
#include "game/level/MeshDisabler.h"
#include "game/level/MoveDummy.h"
#include "game/level/TerrainLOD.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

using engine::GameObject;
using engine::render::MeshRenderer;
using engine::vehicle::ControlSettings;

class SceneLife : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        game::GameSystemsOptions options;
        options.audioDevice = false;
        game::AddGameSystems(world, options);
        // Copied before a test picks its scheme. TearDown puts the copy back, because the shared
        // settings live longer than one test.
        saved_ = ControlSettings::Shared();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ControlSettings::Shared() = saved_;
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    // Level `level` started as the command line starts it, played for a second.
    void Play(int level) {
        game::GameSetup setup;
        setup.level = level;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        // The start scene hands over to the level named in the setup. These frames let that change
        // happen before the second of play begins.
        StepFrames(2);
        StepSeconds(1);
    }
    ControlSettings saved_;
};

// The parameter is the level number handed to Play.
class SceneLandscape : public SceneLife, public ::testing::WithParamInterface<int> {};

TEST_P(SceneLandscape, SwitchesDetailByGroup) {
    ControlSettings::Shared().controlType = ControlSettings::kKeyboard;
    Play(GetParam());
    int groups = 0;
    // Groups are numbered from 0, and the walk stops at the first number without a high version. A
    // gap in the numbering would therefore hide the groups behind it, leaving only the count after
    // the loop to notice.
    for (int n = 0; world.Find("High " + std::to_string(n)); ++n) {
        GameObject* high = world.Find("High " + std::to_string(n));
        ASSERT_NE(high->GetComponent<game::TerrainLOD>(), nullptr);
        for (const char* partner : {"Medium ", "Low "}) {
            // The partners are looked up by the same number, so "High 3" needs both "Medium 3" and
            // "Low 3". Only the high one may carry the TerrainLOD component.
            GameObject* o = world.Find(partner + std::to_string(n));
            ASSERT_NE(o, nullptr) << partner << n;
            EXPECT_EQ(o->GetComponent<game::TerrainLOD>(), nullptr) << "the high version holds the switch";
        }
        // Exactly one version of a group is drawn.
        int drawn = 0;
        // Adds one for each enabled renderer among the three versions. A sum of 0 would leave a
        // hole in the landscape, and 2 or 3 would draw versions on top of each other.
        for (const char* prefix : {"High ", "Medium ", "Low "})
            drawn += world.Find(prefix + std::to_string(n))->GetComponent<MeshRenderer>()->Enabled() ? 1 : 0;
        EXPECT_EQ(drawn, 1) << "group " << n;
        ++groups;
    }
    // Without a lower bound, a scene with no groups at all would pass, since the loop body would
    // never run.
    EXPECT_GE(groups, 20);
}

// Level 2 plays over the sea, level 4 in the canyon.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneLandscape, ::testing::Values(2, 4));

TEST_F(SceneLife, TheLevelsActorsAreThereAndAnimated) {
    game::LevelSelection::levelNumber = 2;
    Play(2);
    auto helis = world.FindObjectsOfType<game::HelicopterController>();
    // The size is asserted, not just expected, because the next line indexes the first element.
    ASSERT_EQ(helis.size(), 1u);
    EXPECT_NE(helis[0]->gameObject().GetComponent<engine::anim::Animator>(), nullptr);
    auto birds = world.FindObjectsOfType<game::BirdsController>();
    EXPECT_GE(birds.size(), 4u);
    for (auto* b : birds) {
        auto* anim = b->gameObject().GetComponent<engine::anim::Animator>();
        ASSERT_NE(anim, nullptr);
        // Read after a second of play, so the birds must still be in this state by then and not
        // merely start in it.
        EXPECT_EQ(anim->CurrentState(), "Flap") << "fly mode first";
    }
    EXPECT_FALSE(world.FindObjectsOfType<game::MoveDummy>().empty());
    // The marker objects stay in the world and can be found; only their renderers are off.
    for (auto* m : world.FindObjectsOfType<game::MeshDisabler>())
        EXPECT_FALSE(m->gameObject().GetComponent<MeshRenderer>()->Enabled()) << m->gameObject().Name();
    // Keeps the loop above from passing on an empty list.
    EXPECT_FALSE(world.FindObjectsOfType<game::MeshDisabler>().empty());
}

// One flag carries two expectations: whether the AutoSwitchControls component exists, and whether
// the toolbar index has moved from 0 to 1.
struct SchemeCase {
    int scheme;
    bool switched;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the case in its output,
// where it would otherwise print the struct's raw bytes.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << "scheme " << c.scheme; }
class TouchSwitch : public SceneLife, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(TouchSwitch, ComesOnlyWithTheTouchScheme) {
    // Set before Play, so that the scheme is already in place when the level is built.
    ControlSettings::Shared().controlType = GetParam().scheme;
    // Starting from 0 makes the later check meaningful: with the mobile scheme the index must end
    // at 1, and with keyboard or gamepad it must still be 0.
    ControlSettings::Shared().selectedToolbarIndex = 0;
    Play(3);
    EXPECT_EQ(world.FindObjectOfType<game::AutoSwitchControls>() != nullptr, GetParam().switched);
    EXPECT_EQ(ControlSettings::Shared().controlType, GetParam().scheme) << "keyboard and gamepad keep their scheme";
    EXPECT_EQ(ControlSettings::Shared().selectedToolbarIndex, GetParam().switched ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, TouchSwitch,
                         ::testing::Values(SchemeCase{ControlSettings::kKeyboard, false},
                                           SchemeCase{ControlSettings::kGamepad, false},
                                           SchemeCase{ControlSettings::kMobile, true}),
                         [](const auto& paramInfo) { return std::to_string(paramInfo.param.scheme); });

}  // namespace

#pragma once
// A game scene in memory on the manual clock, built the way a game scene is: the in-level UI
// (countdown panel and label, controls, result pages, pause, loading page, retry prompt, help popup,
// get-down panel), the sound manager, the level camera, the level roots from level files, the cars
// and the run controller. Tests register it under a game scene's name and load it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/vehicle/CarTuning.h"
#include "game/level/LevelFile.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace engine::ui {
class Text;
}

namespace game {
class GameManager;
class PlayerScript;
class SoundManager;
}  // namespace game

namespace testing_support {

// A level file as text: one 200 m deck at y = 10 from z = -10, the start at z = 0, a finish volume
// at z = 150 and a fail volume below; `extra` is spliced into the top-level object.
std::string SimpleLevelJson(const std::string& extra = "");

struct GameSceneSetup {
    std::vector<game::LevelDesc> levels;  // level n at n-1
    std::vector<int> levelScore;
    std::vector<engine::vehicle::CarTuning> cars{engine::vehicle::CarTuning{}};
    bool isTesting = false;
    int myCurrentLevelNumber = 1, myCurrentCarNumber = 1;
    bool disableIntros = false;  // keep the intro's presence but not its fly-over (tests drive the end)
};

class GameSceneFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers (once) the game scenes "InGame1" and "InGame2" and a "Menu" scene from `setup`.
    void Register(const GameSceneSetup& setup);
    // Loads `scene` now and steps one frame (first-frame moments have run then).
    void Load(const std::string& scene = "InGame1");
    // Steps frames of dt until `seconds` of game time have passed (at a non-zero time scale).
    void StepGameSeconds(double seconds, double dt = kFrame);
    static game::LevelDesc ParseLevel(const std::string& json, const std::string& name = "fixture.json");

    game::GameManager& gm() const;
    game::PlayerScript& player() const;
    game::SoundManager& sound() const;
    engine::GameObject& car() const;
    engine::GameObject* LevelObject(const char* name) const;  // in the active level root
    // Effect players sounding `clip` of otherSoundsClips now.
    int EffectsPlaying(int clip) const;
    std::string Text(const engine::Ref<engine::ui::Text>& text) const;

    GameSceneSetup setup_;
    int builds_ = 0;  // scene builds so far
};

}  // namespace testing_support

// The ghost car in a level, as the program builds level 2 racing a recorded run of another car: every
// part of the ghost is see-through, shadowless and glowing pale, while the player's car is solid and
// only its lamps glow, so the two are told apart by translucency and brightness, not by the cars' colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/GameManager.h"
#include "game/level/GhostCar.h"
#include "game/level/RunRecording.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using engine::render::MeshRenderer;

void RenderersUnder(engine::GameObject& o, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) out.push_back(r);
    for (engine::Transform* child : o.transform.Children()) RenderersUnder(child->gameObject(), out);
}

class GhostLook : public testing_support::WorldFixture {
protected:
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
};

TEST_F(GhostLook, EveryPartOfTheGhostIsSeeThroughAndPaleUnlikeThePlayersCar) {
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    game::AddGameSystems(world, {.audioDevice = false});
    game::RunReport::Clear();
    const std::string content = testing_support::ContentDir();
    const game::GameContent& game = game::GameContent::Get(content);
    ASSERT_GE(game.CarCount(), 2);
    // A run of car 1 standing on the start, raced by car 0.
    game::RunRecording run;
    run.level = 2;
    run.levelHash = game.LevelHash(2);
    run.car = 1;
    run.tuningHash = game::TuningHash(game.cars.cars[1]->tuning);
    run.goStep = 0;
    run.poses.push_back({});
    testing_support::TempDir dir;
    const std::string file = (dir.Path() / "run.ghost").string();
    std::string why;
    ASSERT_TRUE(run.Write(file, why)) << why;

    game::GameSetup setup;
    setup.level = 2;
    setup.car = 0;
    setup.contentDir = content;
    setup.ghostFile = file;
    game::RegisterScenes(world, setup);
    ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
    StepSeconds(0.5);
    game::GameManager* gm = game::GameManager::_instance();
    ASSERT_TRUE(gm && gm->myCar);
    engine::GameObject* ghostObject = world.Find("Ghost Car");
    ASSERT_NE(ghostObject, nullptr);
    auto* ghost = ghostObject->GetComponent<game::GhostCar>();
    ASSERT_TRUE(ghost && ghost->Body()) << "the recorded run was not raced";

    std::vector<MeshRenderer*> ghostParts, carParts;
    RenderersUnder(*ghost->Body(), ghostParts);
    RenderersUnder(*gm->myCar, carParts);
    ASSERT_GT(ghostParts.size(), 4u) << "body and wheels";
    ASSERT_GT(carParts.size(), 4u);
    const auto pale = [](const engine::render::Material& m) {
        return std::min({m.emission.x, m.emission.y, m.emission.z}) >= 0.3f;
    };
    for (MeshRenderer* part : ghostParts) {
        const engine::render::Material& m = part->OwnMaterial();
        EXPECT_TRUE(m.transparent && m.color.a <= 0.5f) << part->gameObject().Name();
        EXPECT_TRUE(pale(m)) << part->gameObject().Name();
        EXPECT_FALSE(part->castShadows) << part->gameObject().Name();
    }
    // The player's car is solid, and only its lamps glow.
    size_t glowing = 0;
    for (MeshRenderer* part : carParts) {
        const engine::render::Material& m = part->OwnMaterial();
        EXPECT_FALSE(m.transparent) << part->gameObject().Name();
        glowing += pale(m);
    }
    EXPECT_LT(glowing * 4, carParts.size());
}

}  // namespace

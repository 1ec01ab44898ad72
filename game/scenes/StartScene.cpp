#include "game/scenes/StartScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ShapeArt.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/Widgets.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/ReminderObjects.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/PromoObjects.h"
#include "game/state/CarChoice.h"
#include "game/state/SaveData.h"

namespace game {

void BuildStartScene(engine::World& world, const GameSetup& setup) {
    AddReminderObjects(world);
    if (setup.level || setup.car) {
        const GameContent& content = GameContent::Get(setup.contentDir);
        SaveData::SeedFirstRun();  // as the menu would have, so the run's progress counts from level 1
        LevelSelection::levelNumber = setup.level.value_or(1);
        CarChoice::vehicleIndex = setup.car.value_or(0);
        world.LoadScene(content.SceneOf(LevelSelection::levelNumber));
        return;
    }
    if (setup.promotion) {
        BuildPromoObjects(world, {.configUrl = setup.configUrl, .autopilot = setup.autopilot});
        return;
    }
    // One frame of the menu's colour rather than black while the menu is built.
    engine::GameObject* canvas = Widgets::MakeCanvas(world, "Start Canvas");
    Widgets::MakeBackdrop(canvas, "Backdrop", nullptr, engine::ui::ShapeArt::Hex(0x3D92EC));
    world.LoadScene(kMenuScene);
}

}  // namespace game

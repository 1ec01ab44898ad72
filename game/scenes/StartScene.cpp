#include "game/scenes/StartScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/Widgets.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/ReminderObjects.h"

namespace game {

using engine::ui::Anchor;

void BuildStartScene(engine::World& world, const GameSetup& setup) {
    AddReminderObjects(world);
    const GameContent& content = GameContent::Get(setup.contentDir);
    LevelSelection::levelNumber = setup.level.value_or(1);
    world.CreateObject("Car Choice")->AddComponent<CarSelection>()->vehicleIndex = setup.car.value_or(0);
    const std::string scene = content.SceneOf(LevelSelection::levelNumber);
    if (setup.level) {
        world.LoadScene(scene);
        return;
    }

    engine::GameObject* canvas = Widgets::MakeCanvas(world, "Start Canvas");
    engine::GameObject* page =
        &Widgets::MakeRect(canvas, "Loading Page", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    Widgets::MakeImage(page, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, nullptr, engine::ui::ShapeArt::Hex(0x1B3F8F));
    Widgets::MakeLabel(page, "Logo", Anchor::Center, {0, 110}, {1000, 110}, "SKYWAY STUNTS", Theme::Title(84));
    auto* loading = page->AddComponent<LoadingAnimation>();
    loading->nextSceneName = scene;
    loading->LoadingText =
        Widgets::MakeLabel(page, "Loading Label", Anchor::Center, {0, -40}, {400, 50}, "Loading", Theme::Title(36));
    loading->loadingBar =
        Widgets::MakeBar(page, "Loading Bar", Anchor::Center, {0, -110}, {640, 40}, 0, ButtonColor::Yellow);
}

}  // namespace game

#include "game/scenes/ReminderObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/Notify.h"
#include "game/frontend/ReminderCard.h"
#include "game/frontend/TimeMaster.h"

namespace game {

void AddReminderObjects(engine::World& world) {
    engine::GameObject* reminders = world.CreateObject("Reminders");
    world.DontDestroyOnLoad(reminders);
    reminders->AddComponent<Notify>();
    reminders->AddComponent<TimeMaster>();
    // After Notify: on return, Notify's withdrawal hands the card what fell due.
    ReminderCard::Build(world);
}

}  // namespace game

#pragma once
// The return reminders' objects of the start scene, kept alive across scene loads: Notify and
// TimeMaster on one object, and the card that shows on return what fell due while the player was away.
namespace engine {
class World;
}

namespace game {

void AddReminderObjects(engine::World& world);

}  // namespace game

#include "game/level/CamLookAt.h"

namespace game {

void CamLookAt::Update() {}

}  // namespace game

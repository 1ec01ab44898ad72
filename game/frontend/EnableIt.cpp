/*
 * Activates every object in a list, passing over empty references.
 */
#include "game/frontend/EnableIt.h"

#include "engine/core/GameObject.h"

namespace game {

void EnableIt::EnableMe() {
    for (const auto& o : obj)
        if (o) o->SetActive(true);
}

}  // namespace game

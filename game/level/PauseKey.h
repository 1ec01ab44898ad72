#pragma once
// P or the Pause key on a keyboard pauses the run and, on the pause page, resumes it (P only while it
// drives nothing in the player's key bindings). Only while the level is being driven: not over the
// help popup, the retry prompt or the result pages, whose own keys stay theirs.
#include "engine/core/Component.h"

namespace game {

class PauseKey : public engine::Component {
protected:
    void Update() override;
};

}  // namespace game

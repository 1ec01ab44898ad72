#pragma once
// Starts the analytics collection: on its first frame it asks the analytics to check (and where it
// can, repair) what they depend on, and when that answers, whatever the answer, turns collection on.
#include "engine/core/Component.h"

namespace game {

class AnalyticsStartup : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game

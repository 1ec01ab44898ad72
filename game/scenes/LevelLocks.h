#pragma once
// The lock icons of the level grid: each time the grid is shown, after its own lock display, the
// icon of button j shows exactly while its label says "LOCKED" (in whatever language it is shown). Placed on the grid's
// page after the LevelSelection, so its shown-handler runs second.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class LevelLocks : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Text>> labels;   // the grid's button labels
    std::vector<engine::Ref<engine::GameObject>> icons;  // the lock of button j at j

protected:
    void OnEnable() override;
};

}  // namespace game

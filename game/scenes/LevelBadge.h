#pragma once
// The HUD's level badge: "LEVEL n" for the level the run plays.
#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class LevelBadge : public engine::Component {
public:
    engine::Ref<engine::ui::Text> label;
    static engine::i18n::Message Caption(int level);  // "LEVEL n"

protected:
    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace game

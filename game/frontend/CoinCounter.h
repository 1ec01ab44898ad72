#pragma once
// A coin badge's number: it follows the balance, counting up over a moment when a reward is paid
// while it is on screen (a purchase, which lowers it, shows at once).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class CoinCounter : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.8f;  // unscaled: it counts under a paused game too

    engine::Ref<engine::ui::Text> text;  // the badge's number, set in the scene

    int Shown() const { return shown_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(int coins);

    int shown_ = 0;
    int from_ = 0;
    int target_ = 0;
    float elapsed_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace game

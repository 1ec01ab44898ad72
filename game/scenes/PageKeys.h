#pragma once
// A page's keys on a desktop keyboard: Return (or the keypad's Enter) presses its main button and, on a
// page with a way out, Escape (the back key) presses that. A page with a way out holds the back key
// while it shows, so the press that closes it does not also reach the game's own back-key handling
// under it. A key reaches a button only where a click would: neither acts while a layer above the
// page (an advert, a prompt) covers the button, nor on the frame the page appears, so the press that
// opened it is not taken a second time.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/BackKey.h"
#include "engine/ui/Button.h"

namespace game {

class PageKeys : public engine::Component {
public:
    engine::Ref<engine::ui::Button> confirm;  // Return
    engine::Ref<engine::ui::Button> back;     // Escape; none: the key is left to the game

    // Puts the keys on `page` (which is hidden until the game shows it).
    static PageKeys* On(engine::GameObject* page, engine::ui::Button* confirm, engine::ui::Button* back = nullptr);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Whether a click on the middle of `button` would reach it.
    bool Uncovered(engine::ui::Button& button) const;

    std::optional<engine::platform::BackKey::Hold> hold_;
    uint64_t shownFrame_ = 0;
};

}  // namespace game

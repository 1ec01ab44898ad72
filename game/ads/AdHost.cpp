#include "game/ads/AdHost.h"

#include "engine/core/Log.h"

namespace game {

std::optional<float> OrderCode(const std::vector<float>& order, int position) {
    if (position < 0 || position >= static_cast<int>(order.size())) return std::nullopt;
    return order[static_cast<size_t>(position)];
}

void ShowPopup(const engine::Ref<engine::GameObject>& popup, const char* name) {
    if (!popup) {
        engine::log::Get("Ads").warn("{} is not set; nothing to show", name);
        return;
    }
    popup->SetActive(true);
}

}  // namespace game

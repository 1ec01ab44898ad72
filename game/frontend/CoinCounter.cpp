#include "game/frontend/CoinCounter.h"

#include <algorithm>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/World.h"
#include "game/state/Wallet.h"

namespace game {

void CoinCounter::OnEnable() {
    revision_ = Wallet::Revision();
    target_ = from_ = Wallet::Balance();
    elapsed_ = kCountSeconds;
    Show(target_);
}

void CoinCounter::Update() {
    // The store is read only when a credit was made, not every frame.
    if (Wallet::Revision() != revision_) {
        revision_ = Wallet::Revision();
        from_ = shown_;
        target_ = Wallet::Balance();
        elapsed_ = 0;
        if (target_ < from_) elapsed_ = kCountSeconds;
    }
    if (shown_ == target_) return;
    elapsed_ = std::min(kCountSeconds, elapsed_ + world().time.UnscaledDeltaTime());
    const float t = elapsed_ / kCountSeconds;
    Show(t >= 1 ? target_ : from_ + static_cast<int>(static_cast<float>(target_ - from_) * t));
}

void CoinCounter::Show(int coins) {
    shown_ = coins;
    if (text) text->SetText(engine::i18n::Number(coins));
}

}  // namespace game

#include "game/state/Wallet.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/state/SaveData.h"

namespace game {

using engine::store::Prefs;

int Wallet::Balance() { return Prefs::GetInt(SaveData::totalCoins, 0); }

void Wallet::Credit(int coins, const std::function<void()>& record) {
    Prefs::Transaction([&] {
        const int before = Balance();
        // A balance at the top of the range stays there rather than wrapping to a negative one.
        const int after =
            before > std::numeric_limits<int>::max() - coins ? std::numeric_limits<int>::max() : before + coins;
        if (record) record();
        Prefs::SetInt(SaveData::totalCoins, after);
    });
    ++revision_;
    engine::log::Get("Store").info("{} coins credited; the balance is {}", coins, Balance());
}

}  // namespace game

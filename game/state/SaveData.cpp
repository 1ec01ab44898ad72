#include "game/state/SaveData.h"

#include "engine/store/Prefs.h"

namespace game {

void SaveData::SeedFirstRun() {
    using engine::store::Prefs;
    if (!Prefs::HasKey(vehicleUnlocked)) Prefs::SetString(vehicleUnlocked, "1000000000");
    if (!Prefs::HasKey(totalCoins)) Prefs::SetInt(totalCoins, 0);
    if (!Prefs::HasKey(levelUnlocked)) Prefs::SetInt(levelUnlocked, 1);
}

}  // namespace game

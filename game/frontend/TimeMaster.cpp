/*
 * Saves the local time as text and later measures the seconds from that text to now. Awake has to
 * run before either step, since it sets the key.
 */
#include "game/frontend/TimeMaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace game {

void TimeMaster::Awake() {
    instance = this;
    saveLocation = "LastSavedDate1";
}

void TimeMaster::SaveDate() {
    engine::store::Prefs::SetString(saveLocation, StoredDate::Format(StoredDate::LocalToBinary(wallClock())));
}

float TimeMaster::CheckDate() {
    currentDate = StoredDate::LocalAt(wallClock(), zone);
    const std::string text = engine::store::Prefs::GetString(saveLocation, StoredDate::kAbsentText);
    if (auto seconds = StoredDate::SecondsBetween(text, currentDate, zone)) return *seconds;
    engine::log::Get("Store").warn("\"{}\" holds \"{}\", which is no stored date; counting from none", saveLocation,
                                   text);
    // Unreadable text is counted like a missing key, from kAbsentText; 0 is left for when even
    // that gives no result.
    return StoredDate::SecondsBetween(StoredDate::kAbsentText, currentDate, zone).value_or(0);
}

}  // namespace game

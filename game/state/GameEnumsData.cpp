#include "game/state/GameEnumsData.h"

#include "engine/store/Prefs.h"

namespace game {

using engine::store::Prefs;

int GameEnumsData::isRadeDone() { return Prefs::GetInt(rateDoneKey, 0); }
void GameEnumsData::isRadeDone(int value) { Prefs::SetInt(rateDoneKey, value); }

int GameEnumsData::isShareDone() { return Prefs::GetInt(shareDoneKey, 0); }
void GameEnumsData::isShareDone(int value) { Prefs::SetInt(shareDoneKey, value); }

int GameEnumsData::firstTime() { return Prefs::GetInt(privacyAcceptedKey, 0); }
void GameEnumsData::firstTime(int value) { Prefs::SetInt(privacyAcceptedKey, value); }

}  // namespace game

#include "game/frontend/Menu.h"

#include <string>

#include "engine/i18n/Message.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/AdReport.h"
#include "game/frontend/PageHandler.h"
#include "game/state/SaveData.h"

namespace game {

void Menu::OnEnable() {
    PageHandler::pagetype = PageTypeEnum::menu;
    UpdateCoinText();
    ReportPageShown(AdScript::myPage::menu, 1);
}

void Menu::UpdateCoinText() {
    if (coinTxt) coinTxt->SetText(engine::i18n::Number(engine::store::Prefs::GetInt(SaveData::totalCoins)));
}

}  // namespace game

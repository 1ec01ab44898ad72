#include "game/frontend/Settings.h"

#include <string>

#include "engine/i18n/Message.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/PageHandler.h"
#include "game/state/SaveData.h"

namespace game {

Settings::Settings() {
    RegisterMethod("UpdateCoinsText", [this] { UpdateCoinsText(); });
    RegisterMethod("CheckSound", [this] { CheckSound(); });
}

void Settings::OnEnable() {
    PageHandler::pagetype = PageTypeEnum::settings;
    UpdateCoinsText();
}

void Settings::UpdateCoinsText() {
    if (coinTxt) coinTxt->SetText(engine::i18n::Number(engine::store::Prefs::GetInt(SaveData::totalCoins)));
}

// The press turns the sound the other way from how it is now: the master volume outlives the page,
// so a new page's own idea of it would make its first press set the volume it already has.
void Settings::CheckSound() {
    auto* audio = world().GetSystem<engine::audio::AudioSystem>();
    if (audio) soundValue = audio->MasterVolume() > 0 ? 0 : 1;
    if (soundValue == 1) {
        if (soundBtn) soundBtn->SetSprite(soundOn);
        if (audio) audio->SetMasterVolume(1);
        soundValue = 0;
    } else if (soundValue == 0) {
        if (soundBtn) soundBtn->SetSprite(soundOff);
        if (audio) audio->SetMasterVolume(0);
        soundValue = 1;
    }
}

}  // namespace game

#include "game/promo/MenuAdHandler.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Links.h"
#include "game/promo/PromoEvents.h"
#include "game/ads/QuillonXMLReader.h"

namespace game {

void MenuAdHandler::MenuAdImageClick() {
    if (const QuillonXMLReader* config = QuillonXMLReader::mee.Get())
        engine::platform::Links::Open(config->MenuAdImageLink);
    ReportPromo(engine::services::ProgressionStatus::Start, "MenuAdClicked");
    CloseMenuAd();
}

void MenuAdHandler::CloseMenuAd() { gameObject().SetActive(false); }

}  // namespace game

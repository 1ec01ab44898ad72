#include "game/promo/SharePopUp.h"

#include "engine/i18n/Message.h"
#include "game/ads/AdScript.h"
#include "game/promo/PopupMotion.h"
#include "game/ads/QuillonXMLReader.h"

namespace game {

SharePopUp::SharePopUp() {
    RegisterMethod("CloseMe", [this] { CloseMe(); });
}

void SharePopUp::Start() {
    if (shareDescription && QuillonXMLReader::mee)
        shareDescription->SetText(engine::i18n::Message("{text} ").Arg(
            "text", engine::i18n::TrDynamic(QuillonXMLReader::mee->ShareDescriptionText)));
}

void SharePopUp::OnEnable() { PopupMotion::Enter(Bg, popup); }

// Shrinking changes the popup's scale, so it is restored here, whichever way the prompt was
// closed.
void SharePopUp::OnDisable() { PopupMotion::ResetScale(popup); }

void SharePopUp::ShareYes() {
    if (AdScript* ads = AdScript::_instance.Get()) ads->Share();
    CloseMe();
}

void SharePopUp::ShareClose() {
    PopupMotion::Shrink(popup);
    Invoke("CloseMe", 0.3f);
}

void SharePopUp::CloseMe() { gameObject().SetActive(false); }

}  // namespace game

#include "game/promo/RatePopUp.h"

#include "engine/i18n/Message.h"
#include "game/ads/AdScript.h"
#include "game/promo/PopupMotion.h"
#include "game/ads/QuillonXMLReader.h"

namespace game {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

RatePopUp::RatePopUp() {
    // Invoke finds CloseMe by this name, so the string here and the one in RateClose must match.
    RegisterMethod("CloseMe", [this] { CloseMe(); });
}

void RatePopUp::Start() {
    if (rateDescription && QuillonXMLReader::mee)
        rateDescription->SetText(engine::i18n::Message("{text} ").Arg(
            "text", engine::i18n::TrDynamic(QuillonXMLReader::mee->RateDescriptionText)));
    SetShown(tapToContinueBtn, false);
    SetShown(rateBtn, false);
}

void RatePopUp::OnEnable() {
    PopupMotion::Enter(Bg, popup);
    for (const auto& star : stars) SetShown(star, false);
}

void RatePopUp::OnDisable() { PopupMotion::ResetScale(popup); }

// The index counts from one: 3 lights stars[0] to stars[2] and shows the continue button, while 4
// lights one more and shows the rate button.
void RatePopUp::StarClicked(int index) {
    SetShown(rateBtn, index >= 4);
    SetShown(tapToContinueBtn, index <= 3);
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) SetShown(stars[size_t(i)], i < index);
}

void RatePopUp::RateYes() {
    if (AdScript* ads = AdScript::_instance.Get()) ads->RateApp();
    RateClose();
}

void RatePopUp::RateClose() {
    PopupMotion::Shrink(popup);
    Invoke("CloseMe", 0.3f);
}

void RatePopUp::CloseMe() { gameObject().SetActive(false); }

}  // namespace game

#include "game/promo/MoreGamesPopUP.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/tween/Tween.h"
#include "game/promo/PromoEvents.h"
#include "game/ads/QuillonXMLReader.h"

namespace game {

void MoreGamesPopUP::OnEnable() {
    // Only x and y grow from zero; z is not given a start value.
    engine::tween::ScaleFrom(gameObject(), engine::tween::AxisValues{.x = 0, .y = 0},
                             {.duration = 0.5f, .ease = engine::tween::Ease::spring});
}

void MoreGamesPopUP::OnButtonClick(const std::string& BtnName) {
    const QuillonXMLReader* config = QuillonXMLReader::mee.Get();
    const std::string& scene = world().ActiveSceneName();
    // Without a configuration the picture buttons match no branch and do nothing, while "CloseBtn"
    // still works, so the popup can be left in either case.
    if (BtnName == "MoreGamesBtn1" && config) {
        engine::platform::Links::Open(config->MoreGamesImgLink1);
        ReportPromo(engine::services::ProgressionStatus::Start, "MoreGamesPopupClicked1" + scene);
    } else if (BtnName == "MoreGamesBtn2" && config) {
        engine::platform::Links::Open(config->MoreGamesImgLink2);
        ReportPromo(engine::services::ProgressionStatus::Start, "MoreGamesPopupClicked2" + scene);
    } else if (BtnName == "CloseBtn") {
        CloseMoreGamesPopup();
    }
}

void MoreGamesPopUP::CloseMoreGamesPopup() { gameObject().SetActive(false); }

}  // namespace game

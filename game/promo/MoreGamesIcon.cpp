#include "game/promo/MoreGamesIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/Links.h"
#include "game/promo/PromoEvents.h"
#include "game/ads/QuillonXMLReader.h"

namespace game {

void MoreGamesIcon::Awake() {
    const QuillonXMLReader* config = QuillonXMLReader::mee.Get();
    // Without a configuration there is nothing to show or open: the tiles hide as when switched off.
    if (!config || config->moreGamesIconsActive == 0) gameObject().SetActive(false);
    instance = this;
    if (!config) return;
    if (mgIconImg_1) mgIconImg_1->SetSprite(config->moreGamesIcon1Sprite);
    if (mgIconImg_2) mgIconImg_2->SetSprite(config->moreGamescon2Sprite);
    mgIconBundleId_1 = config->moreGamesIconLink_1;
    mgIconBundleId_2 = config->moreGamesIconLink_2;
}

void MoreGamesIcon::OnEnable() {
    // Relies on Awake having set the identifier first. The answer only goes to the log; tiles are
    // not hidden by it.
    const bool installed = IsAppInstalled(mgIconBundleId_1);
    engine::log::Get("Promo").info("{}{}", installed ? "Application installed " : "Application not installed ",
                                   mgIconBundleId_1);
}

bool MoreGamesIcon::IsAppInstalled(std::string_view bundleID) {
    return engine::platform::InstalledApps::IsInstalled(bundleID);
}

void MoreGamesIcon::OnButtonClick(const std::string& BtnName) {
    const QuillonXMLReader* config = QuillonXMLReader::mee.Get();
    // Without a configuration a click opens nothing and reports nothing.
    if (!config) return;
    const std::string& scene = world().ActiveSceneName();
    if (BtnName == "MoreGamesIcon1") {
        engine::platform::Links::Open(config->moreGamesIconLink_1);
        // The scene name is appended with no separator, so reports differ by tile and by scene.
        ReportPromo(engine::services::ProgressionStatus::Start, "MoreGamesIconClicked1" + scene);
    } else if (BtnName == "MoreGamesIcon2") {
        engine::platform::Links::Open(config->moreGamesIconLink_2);
        ReportPromo(engine::services::ProgressionStatus::Start, "MoreGamesIconClicked2" + scene);
    }
}

}  // namespace game

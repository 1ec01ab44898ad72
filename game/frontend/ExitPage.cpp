#include "game/frontend/ExitPage.h"

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/platform/Quit.h"
#include "engine/services/Analytics.h"
#include "game/ads/AdScript.h"
#include "game/ads/AccountLinks.h"
#include "game/frontend/PopupLayers.h"
#include "game/frontend/Widgets.h"
#include "game/ads/QuillonXMLReader.h"

namespace game {

using engine::services::Analytics;
using engine::services::ProgressionStatus;
using engine::ui::Anchor;

// Build binds its buttons to the methods directly; these names are a second way to call them, by
// string.
ExitPage::ExitPage() {
    RegisterMethod("Yes", [this] { Yes(); });
    RegisterMethod("No", [this] { No(); });
    RegisterMethod("RateUs", [this] { RateUs(); });
    RegisterMethod("MoreGamesLink", [this] { MoreGamesLink(); });
    RegisterMethod("ExitGameLink", [this] { ExitGameLink(); });
}

void ExitPage::OnEnable() { world().SetTimeScale(0); }

void ExitPage::OnDisable() { world().SetTimeScale(1); }

void ExitPage::Yes() { engine::platform::RequestQuit(world(), "the exit page"); }

// Deactivating the object runs OnDisable, which is what sets the time scale back to 1.
void ExitPage::No() { gameObject().SetActive(false); }

void ExitPage::RateUs() {
    if (AdScript::_instance) AdScript::_instance->RateApp();
    else engine::log::Get("Ads").info("exit page: rate pressed without an ad controller");
}

void ExitPage::MoreGamesLink() {
    const std::string link = AccountLinks::DeveloperPage(AccountLinks::Current());
    if (!link.empty()) engine::platform::Links::Open(link);
    else engine::log::Get("UI").info("no developer page for account {}", AccountLinks::Current());
    // Sent whether or not a link was opened. The scene name is appended with no separator: in a
    // scene "Menu" the event is "MoreGamesClickedInExitMenu".
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "MoreGamesClickedInExit" + world().ActiveSceneName());
}

void ExitPage::ExitGameLink() {
    // The link comes from the downloaded document: Links lets only http, https and market: through.
    if (QuillonXMLReader::mee) engine::platform::Links::Open(QuillonXMLReader::mee->ExitAdImageLink);
    else engine::log::Get("Promo").info("exit advert tapped without a configuration reader");
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "ExitAdClicked" + world().ActiveSceneName());
}

ExitPage::Built ExitPage::Build(engine::World& world) {
    engine::GameObject* root = Widgets::MakeCanvas(world, "Exit Page", PopupLayers::kExitPage);
    world.DontDestroyOnLoad(root);
    root->SetActive(false);
    auto* page = root->AddComponent<ExitPage>();
    Widgets::MakeDim(root, "Backdrop", engine::Vec4(0.02f, 0.04f, 0.1f, 0.78f));
    engine::GameObject* panel = &Widgets::MakePanel(root, "Panel", Anchor::Center, {0, 0}, {900, 640})->gameObject();
    Widgets::MakeImage(panel, "Header", Anchor::StretchTop, {0, 0}, {0, 92}, Theme::HeaderFace());
    Widgets::MakeLabel(panel, "Title", Anchor::Top, {0, -14}, {760, 64}, Tr("LEAVING ALREADY?"), Theme::Title(42));
    // The exit advert: a picture of one of the maker's games, tapped to open it.
    engine::ui::Image* advert = Widgets::MakeImage(panel, "Exit Advert", Anchor::Center, {0, 50}, {760, 270});
    advert->preserveAspect = true;
    advert->gameObject().AddComponent<engine::ui::Button>()->onClick.AddListener(page, &ExitPage::ExitGameLink);
    Widgets::MakeButton(panel, "Rate Us", Anchor::BottomLeft, {40, 130}, {390, 76}, Tr("RATE US"), ButtonColor::Yellow)
        ->onClick.AddListener(page, &ExitPage::RateUs);
    Widgets::MakeButton(panel, "More Games", Anchor::BottomRight, {-40, 130}, {390, 76}, Tr("MORE GAMES"),
                        ButtonColor::Blue)
        ->onClick.AddListener(page, &ExitPage::MoreGamesLink);
    Widgets::MakeButton(panel, "Yes", Anchor::BottomLeft, {40, 30}, {390, 86}, Tr("QUIT"), ButtonColor::Red)
        ->onClick.AddListener(page, &ExitPage::Yes);
    Widgets::MakeButton(panel, "No", Anchor::BottomRight, {-40, 30}, {390, 86}, Tr("KEEP PLAYING"), ButtonColor::Green)
        ->onClick.AddListener(page, &ExitPage::No);
    return {page, advert};
}

}  // namespace game

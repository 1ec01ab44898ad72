#include "game/scenes/AdTestScene.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ShapeArt.h"
#include "game/ads/AdScript.h"
#include "game/ads/AdsetupDummyUI.h"
#include "game/ads/AdsetupMenu.h"
#include "game/frontend/Theme.h"
#include "game/frontend/Widgets.h"
#include "game/scenes/AdTestAutopilot.h"

namespace game {

using engine::GameObject;
using engine::ui::Anchor;
using engine::ui::Button;

namespace {

// Returns the page's object so the caller can hand it to AdsetupDummyUI. All pages get the same
// centred place and size, so pages active at the same time cover each other.
GameObject* DummyPage(GameObject* canvas, const std::string& name, engine::Vec4 tint) {
    engine::ui::Image* page = Widgets::MakePanel(canvas, name, Anchor::Center, {0, 10}, {280, 420});
    // The panel itself only catches hits; its face is the child that draws.
    if (engine::Transform* face = page->gameObject().transform.Find("Face"))
        if (auto* image = face->gameObject().GetComponent<engine::ui::Image>()) image->SetColor(tint);
    engine::ui::TextStyle title = Theme::Title(34);
    // The names run from "Menu Page" to "Level Selection Page", so the text size has to adapt to
    // the fixed 250 by 160 box.
    title.bestFit = true;
    Widgets::MakeLabel(&page->gameObject(), "Title", Anchor::Center, {0, 0}, {250, 160}, name, title);
    return &page->gameObject();
}

}  // namespace

void BuildAdTestScene(engine::World& world, const GameSetup& setup) {
    GameObject* canvas = Widgets::MakeCanvas(world, "Ad Test Canvas");
    Widgets::MakeBackdrop(canvas, "Backdrop", nullptr, engine::ui::ShapeArt::Hex(0x233044));
    Widgets::MakeLabel(canvas, "Heading", Anchor::Top, {0, -14}, {900, 56}, "AD TEST", Theme::Title(44));
    engine::ui::Text* status =
        Widgets::MakeLabel(canvas, "Debug Text", Anchor::Top, {0, -70}, {900, 40}, "ready", Theme::Title(26));
    if (AdScript* ads = AdScript::_instance.Get()) ads->debugTxt = status;
    else engine::log::Get("Ads").warn("ad test scene without an ad controller: its buttons only log");

    // The banner strip the real game keeps for ads; hiding the pages switches it off.
    GameObject* adsCanvas = Widgets::MakeCanvas(world, "Ads Canvas", 1);
    Widgets::MakeImage(adsCanvas, "Banner", Anchor::Bottom, {0, 0}, {728, 60}, nullptr,
                       engine::ui::ShapeArt::Hex(0x111111));
    Widgets::MakeLabel(adsCanvas, "Banner Text", Anchor::Bottom, {0, 8}, {700, 44}, "BANNER", Theme::Title(28));

    auto* dummy = canvas->AddComponent<AdsetupDummyUI>();
    dummy->AdsCanvas = adsCanvas->GetComponent<engine::ui::Canvas>();
    dummy->menu = DummyPage(canvas, "Menu Page", engine::ui::ShapeArt::Hex(0xDDEBFF));
    dummy->upgrade = DummyPage(canvas, "Upgrade Page", engine::ui::ShapeArt::Hex(0xFFF2CC));
    dummy->levelselection = DummyPage(canvas, "Level Selection Page", engine::ui::ShapeArt::Hex(0xE2F7E2));
    dummy->ingame = DummyPage(canvas, "In Game Page", engine::ui::ShapeArt::Hex(0xF0E0FF));
    dummy->levelcomplete = DummyPage(canvas, "Level Complete Page", engine::ui::ShapeArt::Hex(0xD9F7F0));
    dummy->levelfail = DummyPage(canvas, "Level Fail Page", engine::ui::ShapeArt::Hex(0xFFE0E0));
    auto* menu = canvas->AddComponent<AdsetupMenu>();

    std::vector<engine::Ref<Button>> order;
    const auto column = [&](Anchor anchor, float x, auto* target, auto buttons, ButtonColor color) {
        float y = 190;
        for (const auto& [caption, method] : buttons) {
            Button* b = Widgets::MakeButton(canvas, caption, anchor, {x, y}, {300, 60}, caption, color);
            b->onClick.AddListener(target, method);
            order.emplace_back(b);
            y -= 72;
        }
    };
    using Dummy = void (AdsetupDummyUI::*)();
    using Menu = void (AdsetupMenu::*)();
    column(Anchor::Left, 180, dummy,
           std::vector<std::pair<std::string, Dummy>>{{"Menu", &AdsetupDummyUI::OpenMenuPage},
                                                      {"Upgrade", &AdsetupDummyUI::OpenUpgradePage},
                                                      {"Level Selection", &AdsetupDummyUI::OpenLevelSelectionPage},
                                                      {"In Game", &AdsetupDummyUI::OpenInGame},
                                                      {"Level Complete", &AdsetupDummyUI::ShowLevelCompletePage},
                                                      {"Level Fail", &AdsetupDummyUI::ShowLevelFailPage}},
           ButtonColor::Blue);
    column(Anchor::Right, -180, menu,
           std::vector<std::pair<std::string, Menu>>{{"Request AdMob", &AdsetupMenu::RequestAdmobInterstial},
                                                     {"Show AdMob", &AdsetupMenu::ShowAdmobInterstial},
                                                     {"VideoNet Ad", &AdsetupMenu::ShowVideoNetAd},
                                                     {"VideoNet Rewarded", &AdsetupMenu::ShowVideoNetRewardedAd},
                                                     {"Load ironSource", &AdsetupMenu::LoadIronSource},
                                                     {"Show ironSource", &AdsetupMenu::ShowIronSource}},
           ButtonColor::Orange);
    // The controller's own rewarded entry, which no game page binds, and its rate prompt.
    Button* rewarded = Widgets::MakeButton(canvas, "Rewarded Video", Anchor::Bottom, {-170, 80}, {300, 60},
                                           "Rewarded Video", ButtonColor::Purple);
    rewarded->onClick.AddListener([] {
        if (AdScript* ads = AdScript::_instance.Get()) ads->ShowRewardedVideo();
    });
    order.emplace_back(rewarded);
    Button* rate =
        Widgets::MakeButton(canvas, "Rate", Anchor::Bottom, {170, 80}, {300, 60}, "Rate", ButtonColor::Yellow);
    rate->onClick.AddListener(dummy, &AdsetupDummyUI::RateClicked);
    order.emplace_back(rate);

    if (setup.autopilot) canvas->AddComponent<AdTestAutopilot>()->buttons = std::move(order);
}

}  // namespace game

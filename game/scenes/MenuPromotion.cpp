/*
 * Hangs the promotion's buttons on pages that are already built. A click goes either to a
 * component added to the page, the tiles or the row, or through OnAds to the AdScript present at
 * that moment. The main menu's slots are found by name, so they should be made before FillMainMenu
 * runs. The tile pictures are created without a sprite and handed to MoreGamesIcon.
 */
#include "game/scenes/MenuPromotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeArt.h"
#include "game/ads/AdScript.h"
#include "game/frontend/CommonButtonsController.h"
#include "game/frontend/Widgets.h"
#include "game/promo/CheckRateButton.h"
#include "game/promo/GameOverAd.h"
#include "game/promo/MoreGamesIcon.h"

namespace game {

using engine::GameObject;
using engine::ui::Anchor;
using engine::ui::Button;
using engine::ui::Image;

namespace {

// The slot's own child: a round button over it.
Button* SlotButton(GameObject* page, const char* slot, ButtonColor color, Icon icon) {
    // Looks at the page's direct children only, not deeper, so a slot has to sit right under the
    // page.
    GameObject* place = nullptr;
    for (engine::Transform* child : page->transform.Children())
        if (child->gameObject().Name() == slot) place = &child->gameObject();
    // A page without the slot gets a place of the same name at the bottom left, so the caller
    // still receives a button to wire.
    if (!place) place = &Widgets::MakeRect(page, slot, Anchor::BottomLeft, {24, 22}, {92, 96})->gameObject();
    // The slots are the size of the menu's round buttons; the icon is sized from the button's size.
    return Widgets::MakeButton(place, std::string(slot) + " Button", Anchor::Center, {0, 0}, {92, 96}, "", color, icon,
                               true);
}

// The AdScript is looked up at the click, not when the page is built, so it may come or go in
// between; with none present the click does nothing.
void OnAds(Button* b, void (AdScript::*action)()) {
    b->onClick.AddListener([action] {
        if (AdScript* ads = AdScript::_instance.Get()) (ads->*action)();
    });
}

}  // namespace

void MenuPromotion::FillMainMenu(GameObject* page) {
    // Reuses a controller the page already has, so that the page does not end up with two.
    auto* common = page->GetComponent<CommonButtonsController>();
    if (!common) common = page->AddComponent<CommonButtonsController>();
    Button* rate = SlotButton(page, "Rate Slot", ButtonColor::Yellow, Icon::StarFilled);
    rate->onClick.AddListener(common, &CommonButtonsController::RateClick);
    rate->gameObject().AddComponent<CheckRateButton>();
    SlotButton(page, "More Games Slot", ButtonColor::Purple, Icon::Play)
        ->onClick.AddListener(common, &CommonButtonsController::MoreGames_Click);
    OnAds(SlotButton(page, "Free Gift Slot", ButtonColor::Orange, Icon::Trophy), &AdScript::ShowFreeGiftPopUp);

    // Two tiles down the right edge, each a framed picture with a small "NEW" badge.
    GameObject* tiles =
        &Widgets::MakeRect(page, "More Games Tiles", Anchor::Right, {-28, 40}, {150, 330})->gameObject();
    auto* icons = tiles->AddComponent<MoreGamesIcon>();
    const char* names[2] = {"MoreGamesIcon1", "MoreGamesIcon2"};
    for (int i = 0; i < 2; ++i) {
        // Tile 0 sits at y 0 and tile 1 at -172: 150 units of height plus a gap of 22.
        Image* frame = Widgets::MakeImage(tiles, names[i], Anchor::Top, {0, -float(i) * 172}, {150, 150},
                                          Theme::ButtonFace(ButtonColor::White));
        frame->type = Image::Type::Sliced;
        Image* picture = Widgets::MakeImage(&frame->gameObject(), "Picture", Anchor::Stretch, {0, 0}, {0, 0});
        picture->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({8, 8, 8, 14});
        // The picture covers most of the frame that carries the button, so it must not catch the
        // press itself; the same holds for the badge below.
        picture->raycastTarget = false;
        auto* button = frame->gameObject().AddComponent<Button>();
        button->targetGraphic = frame;
        // Both tiles share one handler; the name bound here tells it which was pressed.
        button->onClick.AddListener(icons, &MoreGamesIcon::OnButtonClick, std::string(names[i]));
        Image* badge = Widgets::MakeImage(&frame->gameObject(), "New", Anchor::TopLeft, {-10, 12}, {66, 32},
                                          Theme::ButtonFace(ButtonColor::Red));
        badge->type = Image::Type::Sliced;
        badge->raycastTarget = false;
        Widgets::MakeLabel(&badge->gameObject(), "Text", Anchor::Stretch, {0, 0}, {0, 0}, "NEW",
                           Theme::ButtonText(ButtonColor::Red, 18));
        (i == 0 ? icons->mgIconImg_1 : icons->mgIconImg_2) = picture;
    }
}

void MenuPromotion::AddResultLinks(GameObject* page) {
    GameObject* row =
        &Widgets::MakeRect(page, "Promotion Links", Anchor::BottomRight, {-24, 24}, {330, 96})->gameObject();
    // Sits on the row that also holds its button, so the click's target lives under the same
    // parent as the button.
    auto* gameOver = row->AddComponent<GameOverAd>();
    Widgets::MakeButton(row, "Game Over Ad", Anchor::Left, {0, 0}, {96, 96}, "", ButtonColor::Orange, Icon::Car, true)
        ->onClick.AddListener(gameOver, &GameOverAd::GameOverAdLink);
    OnAds(
        Widgets::MakeButton(row, "Velmora", Anchor::Center, {0, 0}, {96, 96}, "", ButtonColor::Red, Icon::Trophy, true),
        &AdScript::VelmoraLink);
    OnAds(
        Widgets::MakeButton(row, "Draxwell", Anchor::Right, {0, 0}, {96, 96}, "", ButtonColor::Blue, Icon::Play, true),
        &AdScript::DraxwellLink);
}

}  // namespace game

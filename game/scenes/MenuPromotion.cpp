#include "game/scenes/MenuPromotion.h"

#include <algorithm>
#include <string_view>

#include "engine/i18n/Message.h"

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
    // There is one: the ad controller's, which outlives the menu and which the game scene's more-games
    // button reaches too. A menu run without the start scene brings its own.
    CommonButtonsController* common = CommonButtonsController::instance.Get();
    if (!common) common = page->GetComponent<CommonButtonsController>();
    if (!common) common = page->AddComponent<CommonButtonsController>();
    Button* rate = SlotButton(page, "Rate Slot", ButtonColor::Yellow, Icon::StarFilled);
    LabelUnder(rate, Tr("RATE"));
    rate->onClick.AddListener(common, &CommonButtonsController::RateClick);
    rate->gameObject().AddComponent<CheckRateButton>();
    Button* moreGames = SlotButton(page, "More Games Slot", ButtonColor::Purple, Icon::Play);
    moreGames->onClick.AddListener(common, &CommonButtonsController::MoreGames_Click);
    LabelUnder(moreGames, Tr("MORE GAMES"));
    Button* gift = SlotButton(page, "Free Gift Slot", ButtonColor::Orange, Icon::Trophy);
    OnAds(gift, &AdScript::ShowFreeGiftPopUp);
    LabelUnder(gift, Tr("FREE GIFT"));

    // Two tiles down the right edge, each a framed picture with a small "NEW" badge.
    GameObject* tiles =
        &Widgets::MakeRect(page, "More Games Tiles", Anchor::Right, {-28, 40}, {150, 330})->gameObject();
    auto* icons = tiles->AddComponent<MoreGamesIcon>();
    const char* names[2] = {"MoreGamesIcon1", "MoreGamesIcon2"};
    for (int i = 0; i < 2; ++i) {
        Image* frame = Widgets::MakeImage(tiles, names[i], Anchor::Top, {0, -float(i) * 172}, {150, 150},
                                          Theme::ButtonFace(ButtonColor::White));
        frame->type = Image::Type::Sliced;
        Image* picture = Widgets::MakeImage(&frame->gameObject(), "Picture", Anchor::Stretch, {0, 0}, {0, 0});
        picture->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({8, 8, 8, 14});
        picture->raycastTarget = false;
        auto* button = frame->gameObject().AddComponent<Button>();
        button->targetGraphic = frame;
        button->onClick.AddListener(icons, &MoreGamesIcon::OnButtonClick, std::string(names[i]));
        Image* badge = Widgets::MakeImage(&frame->gameObject(), "New", Anchor::TopLeft, {-10, 12}, {66, 32},
                                          Theme::ButtonFace(ButtonColor::Red));
        badge->type = Image::Type::Sliced;
        badge->raycastTarget = false;
        Widgets::MakeLabel(&badge->gameObject(), "Text", Anchor::Stretch, {0, 0}, {0, 0}, Tr("NEW"),
                           Theme::ButtonText(ButtonColor::Red, 18));
        (i == 0 ? icons->mgIconImg_1 : icons->mgIconImg_2) = picture;
    }
}

void MenuPromotion::AddResultLinks(GameObject* page) {
    // Set apart from the page's own buttons and marked as what they are: adverts for other games. A
    // column at the left edge, between the HUD's top row and the steering buttons, off the card on
    // the narrowest screen (1280 wide) and off the pedals on a phone.
    GameObject* column =
        &Widgets::MakeRect(page, "Promotion Links", Anchor::TopLeft, {24, -180}, {108, 336})->gameObject();
    auto heading = Theme::Body(18, engine::Vec4(1, 1, 1, 0.9f));
    heading.bold = true;
    heading.wrap = true;
    heading.bestFit = true;
    heading.shadowOffset = {0, -1};
    Widgets::MakeLabel(column, "Sponsored", Anchor::Top, {0, 0}, {108, 44}, Tr("SPONSORED GAMES"), heading);
    auto* gameOver = column->AddComponent<GameOverAd>();
    const auto link = [column](const char* name, float y, ButtonColor color, Icon icon) {
        return Widgets::MakeButton(column, name, Anchor::Top, {0, y}, {88, 88}, "", color, icon, true);
    };
    Button* gameOverAd = link("Game Over Ad", -52, ButtonColor::Orange, Icon::Car);
    gameOverAd->onClick.AddListener(gameOver, &GameOverAd::GameOverAdLink);
    Button* velmora = link("Velmora", -150, ButtonColor::Red, Icon::Trophy);
    OnAds(velmora, &AdScript::VelmoraLink);
    Button* draxwell = link("Draxwell", -248, ButtonColor::Blue, Icon::Play);
    OnAds(draxwell, &AdScript::DraxwellLink);
    for (Button* b : {gameOverAd, velmora, draxwell}) {
        Image* tag = Widgets::MakeImage(&b->gameObject(), "Ad Tag", Anchor::TopRight, {10, 8}, {46, 28},
                                        Theme::ButtonFace(ButtonColor::Yellow));
        tag->type = Image::Type::Sliced;
        tag->raycastTarget = false;
        Widgets::MakeLabel(&tag->gameObject(), "Text", Anchor::Stretch, {0, 0}, {0, 0}, Tr("AD"),
                           Theme::ButtonText(ButtonColor::Yellow, 17));
    }
}

void MenuPromotion::LabelUnder(Button* button, const Message& caption) {
    // On a dark pill, so it reads over the menu's clouds as well as its sky.
    // Sized to the caption in the language of the moment, counted in characters (not UTF-8 bytes); a
    // longer caption after a change of language shrinks to fit instead.
    const std::string shown = caption.Resolve();
    const auto letters = std::count_if(shown.begin(), shown.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // At most the room between two neighbouring buttons; a longer caption shrinks inside it.
    constexpr float kMaxWidth = 124;
    const float width = std::min(kMaxWidth, 24 + 13.0f * static_cast<float>(letters));
    Image* pill = Widgets::MakeImage(&button->gameObject(), "Label", Anchor::Bottom, {0, -28}, {width, 26},
                                     Theme::DarkPanel(), engine::Vec4(1, 1, 1, 0.85f));
    pill->raycastTarget = false;
    auto style = Theme::Body(20, engine::Vec4(1));
    style.bold = true;
    style.wrap = false;
    style.bestFit = true;
    Widgets::MakeLabel(&pill->gameObject(), "Text", Anchor::Stretch, {0, 0}, {0, 0}, caption, style);
}

}  // namespace game

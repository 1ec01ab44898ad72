#include "game/scenes/PromoObjects.h"

#include <climits>

#include "engine/i18n/Message.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeArt.h"
#include "engine/ui/Text.h"
#include "game/ads/AdScript.h"
#include "game/ads/AnalyticsStartup.h"
#include "game/ads/KeepAlive.h"
#include "game/ads/ToastMessage.h"
#include "game/frontend/CommonButtonsController.h"
#include "game/ads/AccountLinks.h"
#include "game/frontend/ExitPage.h"
#include "game/frontend/FullScreenOption.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/PopupLayers.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/Widgets.h"
#include "game/promo/GiftHandler.h"
#include "game/promo/InternalAdHandler.h"
#include "game/promo/MenuAdHandler.h"
#include "game/promo/MoreGamesPopUP.h"
#include "game/promo/PromoArt.h"
#include "game/scenes/PrivacyAutopilot.h"
#include "game/ads/QuillonXMLReader.h"
#include "game/promo/RatePopUp.h"
#include "game/ads/ShareApp.h"
#include "game/promo/SharePopUp.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Anchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::ShapeArt;
using engine::ui::Text;
using engine::ui::TextStyle;

namespace {

// Shared by the popups that call Dim. At alpha 0.72 a bit over a quarter of the screen behind
// still shows through; the menu advert and the house advert use their own darker blacks instead.
const Vec4 kDim(0.02f, 0.04f, 0.12f, 0.72f);

// A full-screen popup root, hidden until its owner shows it (its components wake on that first showing).
GameObject* PopupRoot(GameObject* canvas, const char* name) {
    // Switched off before the caller adds its handler component, so the order matters: a component
    // added to an active root could wake before its fields are filled in.
    GameObject* root = &Widgets::MakeRect(canvas, name, Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    root->SetActive(false);
    return root;
}

Image* Dim(GameObject* parent) {
    Image* dim = Widgets::MakeDim(parent, "Bg", kDim);
    return dim;  // catches taps, so the screen behind stays still
}

// A light card with a header ribbon and its title.
GameObject* Card(GameObject* parent, const char* name, Vec2 size, const Message& title) {
    GameObject* card = &Widgets::MakePanel(parent, name, Anchor::Center, {0, -10}, size)->gameObject();
    Image* header = Widgets::MakeImage(card, "Header", Anchor::Top, {0, 34}, {size.x * 0.62f, 86}, Theme::HeaderFace());
    header->type = Image::Type::Sliced;
    Widgets::MakeLabel(&header->gameObject(), "Title", Anchor::Stretch, {0, 0}, {0, 0}, title, Theme::Title(42));
    return card;
}

// A card and its description grow together with the player's text size, by `growth` canvas units
// per unit of size over 1.
void GrowWithText(GameObject* card, Text* description, Vec2 growth) {
    card->GetComponent<engine::ui::RectTransform>()->growWithText = growth;
    description->gameObject().GetComponent<engine::ui::RectTransform>()->growWithText = growth;
}

// Has no listener of its own; the caller must add one or the button does nothing. Offsets count
// from the anchored corner with y upward, so at TopRight {10, 10} pushes the button outward and
// {-4, -4} pulls it in.
Button* CloseButton(GameObject* parent, Anchor anchor, Vec2 position) {
    return Widgets::MakeButton(parent, "Close", anchor, position, {78, 78}, "", ButtonColor::Red, Icon::Close, true);
}

// For description labels that are built empty and get their text later. The length is unknown
// here, so the text may both wrap and shrink to stay inside its box.
TextStyle Wrapped(float size) {
    TextStyle s = Theme::Body(size);
    s.wrap = true;
    s.bestFit = true;
    return s;
}

void BuildLoadingPage(GameObject* canvas, AdScript& ads, QuillonXMLReader& reader) {
    GameObject* page = &Widgets::MakeRect(canvas, "Loading Page", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    Image* backdrop =
        Widgets::MakeBackdrop(page, "Backdrop", ShapeArt::Backdrop(ShapeArt::Hex(0x3D92EC), ShapeArt::Hex(0x123C8C)));
    backdrop->raycastTarget = true;
    Widgets::MakeLabel(page, "Logo", Anchor::Center, {0, 150}, {1000, 120}, "SKYWAY STUNTS", Theme::Title(92));
    auto* loading = page->AddComponent<LoadingAnimation>();
    loading->LoadingText =
        Widgets::MakeLabel(page, "Loading Label", Anchor::Center, {0, -10}, {400, 50}, Tr("Loading"), Theme::Title(36));
    loading->loadingBar =
        Widgets::MakeBar(page, "Loading Bar", Anchor::Center, {0, -80}, {640, 40}, 0, ButtonColor::Yellow);
    // The start scene's page only fills: the hand-over decides when the menu comes.
    loading->nextSceneName.clear();
    Image* logo = Widgets::MakeImage(page, "Company Logo", Anchor::Bottom, {0, 95}, {700, 300});
    logo->preserveAspect = true;
    logo->gameObject().transform.SetLocalScale(engine::Vec3(0.4f));
    reader.CompanyLogo = &logo->gameObject();
    ads.loadingPage = page;
}

GameObject* BuildMenuAd(engine::World& world, AdScript& ads) {
    GameObject* canvas = Widgets::MakeCanvas(world, "Menu Advert Canvas", PopupLayers::kMenuAdvert);
    canvas->AddComponent<KeepAlive>();
    GameObject* root = PopupRoot(canvas, "Menu Advert");
    auto* handler = root->AddComponent<MenuAdHandler>();
    Widgets::MakeDim(root, "Dim", Vec4(0, 0, 0, 0.82f));
    Image* frame = Widgets::MakeImage(root, "Frame", Anchor::Center, {0, -6}, {1068, 612}, nullptr, Vec4(1));
    Image* picture = Widgets::MakeImage(&frame->gameObject(), "Picture", Anchor::Stretch, {0, 0}, {0, 0});
    picture->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({8, 8, 8, 8});
    picture->preserveAspect = true;
    auto* tap = picture->gameObject().AddComponent<Button>();
    tap->onClick.AddListener(handler, &MenuAdHandler::MenuAdImageClick);
    Image* tag = Widgets::MakeImage(&frame->gameObject(), "Ad Tag", Anchor::BottomLeft, {26, 22}, {64, 34},
                                    Theme::ButtonFace(ButtonColor::Yellow));
    tag->type = Image::Type::Sliced;
    Widgets::MakeLabel(&tag->gameObject(), "Text", Anchor::Stretch, {0, 0}, {0, 0}, Tr("AD"),
                       Theme::ButtonText(ButtonColor::Yellow, 20));
    CloseButton(&frame->gameObject(), Anchor::TopRight, {-4, -4})
        ->onClick.AddListener(handler, &MenuAdHandler::CloseMenuAd);
    ads.MenuAd = root;
    ads.MenuAdImage = picture;
    return root;
}

GameObject* BuildRatePopup(GameObject* canvas, AdScript& ads) {
    GameObject* root = PopupRoot(canvas, "Rate Popup");
    auto* rate = root->AddComponent<RatePopUp>();
    rate->Bg = &Dim(root)->gameObject();
    GameObject* card = Card(root, "Panel", {780, 540}, Tr("RATE US"));
    rate->popup = card;
    rate->rateDescription = Widgets::MakeLabel(card, "Description", Anchor::Top, {0, -110}, {660, 90}, "", Wrapped(30));
    // At a larger text size the card and its description grow together; what is under the
    // description keeps to the card's bottom, so it moves down with it.
    GrowWithText(card, rate->rateDescription.Get(), {200, 60});
    for (int i = 0; i < 5; ++i) {
        const Vec2 at(-220 + 110 * float(i), 232);
        Image* empty =
            Widgets::MakeIcon(card, "Star " + std::to_string(i + 1), Anchor::Bottom, at, {96, 96}, Icon::StarEmpty);
        empty->raycastTarget = true;  // an icon takes no pointer unless told: this one is the star's button
        auto* button = empty->gameObject().AddComponent<Button>();
        button->targetGraphic = empty;
        button->onClick.AddListener(rate, &RatePopUp::StarClicked, i + 1);
        Image* filled =
            Widgets::MakeIcon(&empty->gameObject(), "Filled", Anchor::Stretch, {0, 0}, {0, 0}, Icon::StarFilled);
        filled->raycastTarget = false;
        filled->gameObject().SetActive(false);
        rate->stars.emplace_back(&filled->gameObject());
    }
    Button* rateBtn = Widgets::MakeButton(card, "Rate Button", Anchor::Bottom, {0, 70}, {320, 92}, Tr("RATE NOW"));
    rateBtn->onClick.AddListener(rate, &RatePopUp::RateYes);
    rate->rateBtn = &rateBtn->gameObject();
    Button* later = Widgets::MakeButton(card, "Continue Button", Anchor::Bottom, {0, 70}, {320, 92}, Tr("CONTINUE"),
                                        ButtonColor::Blue);
    later->onClick.AddListener(rate, &RatePopUp::RateClose);
    rate->tapToContinueBtn = &later->gameObject();
    // In a band of its own between the stars and the button, clear of both.
    Widgets::MakeLabel(card, "Hint", Anchor::Bottom, {0, 178}, {600, 36}, "Tap a star to rate", Theme::Body(24));
    CloseButton(card, Anchor::TopRight, {10, 10})->onClick.AddListener(rate, &RatePopUp::RateClose);
    ads.ratePopup = root;
    return root;
}

GameObject* BuildSharePopup(GameObject* canvas, AdScript& ads) {
    GameObject* root = PopupRoot(canvas, "Share Popup");
    auto* share = root->AddComponent<SharePopUp>();
    share->Bg = &Dim(root)->gameObject();
    GameObject* card = Card(root, "Panel", {780, 470}, Tr("SHARE"));
    share->popup = card;
    // Below the description's two lines and above the button.
    Widgets::MakeIcon(card, "Trophy", Anchor::Bottom, {0, 183}, {100, 100}, Icon::Trophy);
    share->shareDescription =
        Widgets::MakeLabel(card, "Description", Anchor::Top, {0, -96}, {660, 70}, "", Wrapped(30));
    GrowWithText(card, share->shareDescription.Get(), {200, 80});
    Widgets::MakeButton(card, "Share Button", Anchor::Bottom, {0, 70}, {360, 92}, Tr("SHARE NOW"))
        ->onClick.AddListener(share, &SharePopUp::ShareYes);
    CloseButton(card, Anchor::TopRight, {10, 10})->onClick.AddListener(share, &SharePopUp::ShareClose);
    ads.sharePopup = root;
    return root;
}

// A gift button whose first child is its done marker (shown once the gift is taken).
engine::Ref<Text> GiftRow(GameObject* card, GiftHandler* gifts, const char* name, float y, ButtonColor color,
                          bool onceOnly, engine::Ref<GameObject>* object) {
    Image* face = Widgets::MakeImage(card, name, Anchor::Center, {0, y}, {620, 80}, Theme::ButtonFace(color));
    face->type = Image::Type::Sliced;
    GameObject* o = &face->gameObject();
    Image* done =
        Widgets::MakeImage(o, "Done", Anchor::Right, {-18, 3}, {130, 52}, Theme::ButtonFace(ButtonColor::White));
    done->type = Image::Type::Sliced;
    done->raycastTarget = false;
    Widgets::MakeIcon(&done->gameObject(), "Check", Anchor::Left, {10, 0}, {36, 36}, Icon::Check,
                      ShapeArt::Hex(0x2FA83A));
    Widgets::MakeLabel(&done->gameObject(), "Text", Anchor::Right, {-12, 0}, {76, 40}, Tr("DONE"),
                       Theme::Body(24, ShapeArt::Hex(0x2FA83A)));
    done->gameObject().SetActive(false);
    if (!onceOnly) done->gameObject().SetActive(false);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = face;
    button->onClick.AddListener(gifts, &GiftHandler::Gifts, std::string(name));
    Widgets::MakeIcon(o, "Coin", Anchor::Left, {22, 3}, {48, 48}, Icon::Coin);
    TextStyle style = Theme::ButtonText(color, 30);
    style.align = engine::ui::TextAlign::MiddleLeft;
    Text* label = Widgets::MakeLabel(o, "Text", Anchor::Stretch, {0, 0}, {0, 0}, "", style);
    label->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({88, 0, 160, 6});
    if (object) *object = o;
    return label;
}

GameObject* BuildGiftPopup(GameObject* canvas, AdScript& ads) {
    GameObject* root = PopupRoot(canvas, "Free Gift Popup");
    auto* gifts = root->AddComponent<GiftHandler>();
    Dim(root);
    Button* box = Widgets::MakeButton(root, "FreeGiftBtn", Anchor::Center, {0, 0}, {460, 130}, Tr("OPEN YOUR GIFTS"),
                                      ButtonColor::Orange, Icon::Trophy);
    box->onClick.AddListener(gifts, &GiftHandler::Gifts, std::string("FreeGiftBtn"));
    GameObject* card = Card(root, "Panel", {820, 600}, Tr("FREE GIFTS"));
    card->transform.SetLocalPosition(engine::Vec3(0, -900, 0));  // slid up into place by the gift box
    gifts->popup = card;
    gifts->likeText = GiftRow(card, gifts, "Like", 150, ButtonColor::Blue, true, &gifts->fbLike);
    gifts->shareText = GiftRow(card, gifts, "Share", 55, ButtonColor::Green, true, &gifts->share);
    gifts->subscribeText = GiftRow(card, gifts, "Subscribe", -40, ButtonColor::Red, true, &gifts->Subscribe);
    gifts->videoText = GiftRow(card, gifts, "WatchVideo", -135, ButtonColor::Purple, false, nullptr);
    Widgets::MakeButton(card, "ShareMenu", Anchor::Bottom, {0, 52}, {380, 70}, Tr("SHARE WITH FRIENDS"),
                        ButtonColor::Yellow)
        ->onClick.AddListener(gifts, &GiftHandler::Gifts, std::string("ShareMenu"));
    CloseButton(root, Anchor::TopRight, {-40, -40})
        ->onClick.AddListener(gifts, &GiftHandler::Gifts, std::string("CloseBtn"));
    ads.freeGiftPopUp = root;
    return root;
}

GameObject* BuildMoreGames(GameObject* canvas, AdScript& ads) {
    GameObject* root = PopupRoot(canvas, "More Games Popup");
    auto* more = root->AddComponent<MoreGamesPopUP>();
    Dim(root);
    GameObject* card = Card(root, "Panel", {1040, 560}, Tr("MORE GAMES"));
    const char* names[2] = {"MoreGamesBtn1", "MoreGamesBtn2"};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -250.0f : 250.0f;
        Image* frame = Widgets::MakeImage(card, std::string(names[i]) + " Frame", Anchor::Center, {x, 20}, {456, 264},
                                          nullptr, ShapeArt::Hex(0x2B3A55));
        Image* picture = Widgets::MakeImage(&frame->gameObject(), names[i], Anchor::Stretch, {0, 0}, {0, 0},
                                            PromoArt::HousePoster(i == 0 ? 1 : 4));
        picture->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({8, 8, 8, 8});
        picture->preserveAspect = true;
        picture->gameObject().AddComponent<Button>()->onClick.AddListener(more, &MoreGamesPopUP::OnButtonClick,
                                                                          std::string(names[i]));
        Widgets::MakeButton(card, std::string(names[i]) + " Play", Anchor::Center, {x, -175}, {240, 80}, Tr("PLAY"),
                            ButtonColor::Green, Icon::Play)
            ->onClick.AddListener(more, &MoreGamesPopUP::OnButtonClick, std::string(names[i]));
        (i == 0 ? ads.MoreGamesImg1 : ads.MoreGamesImg2) = picture;
    }
    CloseButton(card, Anchor::TopRight, {10, 10})
        ->onClick.AddListener(more, &MoreGamesPopUP::OnButtonClick, std::string("CloseBtn"));
    ads.moreGamesPopup = root;
    return root;
}

GameObject* BuildHouseAd(GameObject* canvas, AdScript& ads) {
    GameObject* root = PopupRoot(canvas, "House Advert");
    auto* house = root->AddComponent<InternalAdHandler>();
    house->bg = &Widgets::MakeDim(root, "Bg", Vec4(0, 0, 0, 0.85f))->gameObject();
    Image* frame = Widgets::MakeImage(root, "Frame", Anchor::Center, {0, 40}, {936, 530}, nullptr, Vec4(1));
    Image* picture = Widgets::MakeImage(&frame->gameObject(), "Picture", Anchor::Stretch, {0, 0}, {0, 0});
    picture->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({8, 8, 8, 8});
    picture->preserveAspect = true;
    picture->gameObject().AddComponent<Button>()->onClick.AddListener(house, &InternalAdHandler::AdClick);
    house->internalAd = picture;
    TextStyle caption = Theme::Title(34);
    caption.bestFit = true;
    house->motivationalText = Widgets::MakeLabel(root, "Caption", Anchor::Center, {0, -272}, {1000, 56}, "", caption);
    Button* close = CloseButton(&frame->gameObject(), Anchor::TopRight, {-4, -4});
    close->onClick.AddListener(house, &InternalAdHandler::CloseAd);
    house->closeBtn = &close->gameObject();
    for (int i = 0; i < PromoArt::HousePosterCount(); ++i) {
        house->internalAdSprites.push_back(PromoArt::HousePoster(i));
        house->motivationsTextStr.push_back(PromoArt::HouseCaption(i));
    }
    house->currentGameIndex =
        static_cast<int>(engine::platform::Settings::Integer("promotion", "currentGameIndex", -1, -1, INT_MAX));
    ads.internalAdPopup = root;
    return root;
}

// What the app runs with when no document arrives: tiles hidden, no menu advert, the usual orders.
void SceneValues(QuillonXMLReader& r) {
    r.MenuAdActive = 0;
    r.AdsActive = 1;
    r.moreGamesIconsActive = 0;
    r.internalAdsActive = 1;
    r.InternalAdsShowFromXML = 0;
    r.LC_delay = 1.5f;
    r.LF_Delay = 1;
    r.showAdFromIndex = "2";
    r.RateDescriptionText = N_("Enjoying Skyway Stunts? Give us five stars!");
    r.ShareDescriptionText = N_("Having fun? Share Skyway Stunts with your friends!");
    r.AdsOrderValue = "0_1_2_3";
    r.adsOrderData = {0, 1, 2, 3};
    r.RewardedAdsOrderValue = "0_1_2";
    r.rewardedAdsOrderData = {0, 1, 2};
    for (int i = 0; i <= PromoArt::HousePosterCount(); ++i) r.internalAdsOrderData.push_back(i);
}

}  // namespace

PromoObjects BuildPromoObjects(engine::World& world, const PromoSetup& setup) {
    PromoObjects out;
    world.Build([&] {
        GameObject* adsObject = world.CreateObject("AdScript");
        adsObject->AddComponent<KeepAlive>();
        out.ads = adsObject->AddComponent<AdScript>();
        adsObject->AddComponent<ShareApp>();
        adsObject->AddComponent<ToastMessage>();
        adsObject->AddComponent<AnalyticsStartup>();
        adsObject->AddComponent<FullScreenOption>();
        adsObject->AddComponent<CommonButtonsController>();
        AdScript& ads = *out.ads;
        ads.account = static_cast<accountEnum>(AccountLinks::Configured());
        ads.admobID = engine::platform::Settings::String("ads", "admobID");
        ads.admobRewardedID = engine::platform::Settings::String("ads", "admobRewardedID");
        ads.videoNetID = engine::platform::Settings::String("ads", "videoNetID");
        ads.ironSourceID = engine::platform::Settings::String("ads", "ironSourceID");
        ads.AdtoAdDelay = 30;
        ads.dummyMenuAd = PromoArt::DummyMenuAd();
        ads.dummyExitAd = PromoArt::DummyExitAd();

        GameObject* readerObject = world.CreateObject("XMLReader");
        readerObject->AddComponent<KeepAlive>();
        out.reader = readerObject->AddComponent<QuillonXMLReader>();
        QuillonXMLReader& reader = *out.reader;
        reader.XMLLink =
            setup.configUrl.empty() ? engine::platform::Settings::String("promotion", "configUrl") : setup.configUrl;
        reader.isVovovuvOvedu = true;
        reader.vovovuvOveduLogo = PromoArt::Logo(true);
        reader.tavrelGamesLogo = PromoArt::Logo(false);
        SceneValues(reader);

        out.canvas = Widgets::MakeCanvas(world, "Promo Canvas", PopupLayers::kPromotionPopups);
        out.canvas->AddComponent<KeepAlive>();
        BuildLoadingPage(out.canvas, ads, reader);
        out.loadingPage = ads.loadingPage.Get();
        out.menuAd = BuildMenuAd(world, ads);
        out.ratePopup = BuildRatePopup(out.canvas, ads);
        out.sharePopup = BuildSharePopup(out.canvas, ads);
        out.freeGiftPopUp = BuildGiftPopup(out.canvas, ads);
        out.moreGamesPopup = BuildMoreGames(out.canvas, ads);
        out.internalAdPopup = BuildHouseAd(out.canvas, ads);
        const ExitPage::Built exit = ExitPage::Build(world);
        ads.exitPopUp = &exit.page->gameObject();
        ads.ExitAdImage = exit.exitAdImage;
        ads.privacyPopup = &PrivacyPolicy::Build(world)->gameObject();
        if (setup.autopilot) PrivacyAutopilot::Attach(*ads.privacyPopup);
    });
    out.reader->SetCompanyLogo();
    return out;
}

}  // namespace game

#include "game/scenes/MenuPromotion.h"
#include "engine/i18n/Message.h"
#include "game/scenes/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapeArt.h"
#include "engine/ui/ShapeRaster.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/ads/AdScript.h"
#include "game/frontend/ButtonTouchFeel.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/CoinCounter.h"
#include "game/frontend/GameSceneName.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/Menu.h"
#include "game/frontend/MoveMe.h"
#include "game/frontend/PageHandler.h"
#include "game/frontend/Pingpong.h"
#include "game/frontend/RotateCar.h"
#include "game/frontend/SettingsPage.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/Widgets.h"
#include "game/level/CarModel.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LevelGridPages.h"
#include "game/scenes/LevelLocks.h"
#include "game/scenes/LevelMapArt.h"
#include "game/scenes/PageKeys.h"
#include "game/state/CarChoice.h"
#include "game/state/SaveData.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::ui::Anchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::ShapeArt;
using engine::ui::Text;
using engine::ui::TextAlign;
namespace render = engine::render;

namespace {

// Every menu button bounces and clicks when touched (the level buttons' own handler plays the click).
Button* Clicky(Button* button) {
    // Hands back the button it was given, so it can wrap a MakeButton call in place.
    button->gameObject().AddComponent<ButtonTouchFeel>();
    return button;
}

// Each time the page is shown it fades in and `slide` comes in from the left, one after another.
void Entrance(GameObject* page, std::initializer_list<GameObject*> slide) {
    // A CanvasGroup fades a page as a whole, so the widgets need no fading of their own. The
    // objects in `slide` must exist already, which is why the page builders call this late.
    page->AddComponent<engine::ui::CanvasGroup>();
    auto* move = page->AddComponent<MoveMe>();
    for (GameObject* o : slide) move->button.emplace_back(o);
    move->fadeType = eFadeType::fade_in;
    move->fadingDuration = 0.35f;
}

// With stretched anchors, a size of zero means no difference from the parent, so the page fills
// the canvas whatever the screen's shape.
GameObject* FullPage(GameObject* parent, const char* name) {
    GameObject* page = &Widgets::MakeRect(parent, name, Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    page->SetActive(false);  // the navigator opens the first page on its first frame
    return page;
}

// Opaque from the page's first frame: the page's entrance fades its content in over it, never over
// the black behind the canvas (which showed between the start page and the menu, and between pages).
void Backdrop(GameObject* page, uint32_t top, uint32_t bottom) {
    Image* backdrop = Widgets::MakeBackdrop(
        page, "Backdrop", ShapeArt::Backdrop(ShapeArt::Hex(top), ShapeArt::Hex(bottom), {1, 1, 1, 0.3f}));
    backdrop->gameObject().AddComponent<engine::ui::CanvasGroup>()->ignoreParentGroups = true;
}

// The coin balance in a dark pill; returns its number.
Text* CoinBadge(GameObject* parent, Anchor anchor, Vec2 position) {
    Image* badge = Widgets::MakeImage(parent, "Coin Badge", anchor, position, {240, 68}, Theme::DarkPanel());
    badge->raycastTarget = false;
    GameObject* b = &badge->gameObject();
    Widgets::MakeIcon(b, "Coin", Anchor::Left, {38, 0}, {56, 56}, Icon::Coin);
    auto style = Theme::ButtonText(ButtonColor::Yellow, 34);
    style.align = TextAlign::MiddleRight;
    style.bestFit = true;
    Text* coins = Widgets::MakeLabel(b, "Coins", Anchor::Right, {-22, 0}, {160, 60}, "0", style);
    b->AddComponent<CoinCounter>()->text = coins;
    return coins;
}

// A header ribbon across the top of a page.
void Ribbon(GameObject* page, const Message& title, ButtonColor color) {
    Image* header = Widgets::MakeImage(page, "Header", Anchor::Top, {0, -22}, {520, 96}, Theme::ButtonFace(color));
    header->raycastTarget = false;
    Widgets::MakeLabel(&header->gameObject(), "Title", Anchor::Stretch, {0, 4}, {0, 0}, title, Theme::Title(46));
}

// The listener is left to the caller, since the target differs: the car page goes back to the
// menu, the level grid to the cars.
Button* BackButton(GameObject* page) {
    return Clicky(Widgets::MakeButton(page, "Back Button", Anchor::TopLeft, {24, -22}, {92, 96}, "", ButtonColor::Red,
                                      Icon::ArrowLeft, true));
}

// An empty place kept for a control that the promotion layer puts there.
void Slot(GameObject* page, const char* name, Anchor anchor, Vec2 position, Vec2 size) {
    // The name is the link to MenuPromotion, which searches the page's direct children for it.
    // Renaming a slot here alone would make that code create a place of its own at the bottom
    // left.
    Widgets::MakeRect(page, name, anchor, position, size);
}

// --- the main menu ------------------------------------------------------------------------------

// A band of soft clouds along the bottom edge, wide enough for a 21:9 screen. Painted into one
// texture (at half resolution: clouds are soft), so the band costs one quad a frame, not a quad
// per puff.
void CloudBand(GameObject* page) {
    constexpr int kW = 850, kH = 130;  // pixels, for 1700 x 260 canvas units
    // The painter captures nothing: kH is a compile-time constant, so the lambda can run after
    // this function has returned.
    auto texture = engine::ui::ShapeRaster::Deferred(kW, kH, Vec3(1), [](engine::ui::ShapeRaster& r) {
        // The remainders vary size and height without random numbers, so the band looks the same
        // each time. Puff 1 has radius 48 + 15 = 63 and its centre at x 54, y 130 - 31.5 + 5 =
        // 103.5. Centres are 59 pixels apart and no radius is below 48, so neighbours overlap and
        // leave no holes between them.
        for (int i = 0; i < 15; ++i) {
            const float d = 48.0f + static_cast<float>((i * 37) % 22);
            const Vec2 c{static_cast<float>(i) * 59.0f - 5,
                         static_cast<float>(kH) - d * 0.5f + static_cast<float>((i * 53) % 12)};
            r.Fill([c, d](Vec2 p) { return engine::ui::shape::SdCircle(p, c, d); },
                   [c, d](Vec2 p) {
                       // For puff 1, y 40.5 gives 0 (white) and the texture's last row, near y
                       // 130, about 0.71, so the bluest part of the puff falls outside the
                       // texture.
                       const float t = std::clamp((p.y - (c.y - d)) / (2 * d), 0.0f, 1.0f);  // 0 top
                       return engine::ui::shape::Mix(Vec4(1, 1, 1, 1), Vec4(0.84f, 0.91f, 1.0f, 1), t);
                   });
        }
    });
    // The pivot at the bottom middle together with the -30 puts the band's lower edge just under
    // the screen's edge.
    Image* band = Widgets::MakeImage(page, "Clouds", Anchor::Bottom, {0, -30}, {1700, 260},
                                     engine::ui::Sprite::FromTexture(texture, Vec2(0.5f, 0)));
    band->raycastTarget = false;
}

// Soft light discs behind the hero car, three rings in one texture.
Image* Glow(GameObject* page, Vec2 position, float size) {
    constexpr int kPx = 280;
    auto texture = engine::ui::ShapeRaster::Deferred(kPx, kPx, Vec3(1), [](engine::ui::ShapeRaster& r) {
        const Vec2 c(kPx * 0.5f);
        for (int i = 0; i < 3; ++i) {
            // The radii come to 139, 104 and 69 pixels; the 1 taken off keeps the largest ring's
            // edge inside the texture. With ordinary blending, 0.10 three times over builds up to
            // about 0.27 in the middle.
            const float radius = kPx * 0.5f * (1.0f - static_cast<float>(i) * 0.25f) - 1;
            r.Fill([c, radius](Vec2 p) { return engine::ui::shape::SdCircle(p, c, radius); },
                   [](Vec2) { return Vec4(1, 1, 1, 0.10f); });
        }
    });
    Image* glow = Widgets::MakeImage(page, "Glow", Anchor::Center, position, {size, size},
                                     engine::ui::Sprite::FromTexture(texture));
    glow->raycastTarget = false;
    return glow;
}

void BuildMainMenu(GameObject* page, PageHandler* pages) {
    Backdrop(page, 0x5CC8FF, 0x1E5BD8);
    Glow(page, {270, 30}, 560);
    Image* shadow =
        Widgets::MakeImage(page, "Hero Shadow", Anchor::Center, {270, -120}, {400, 60},
                           ShapeArt::Circle(400, Vec4(0.05f, 0.12f, 0.35f, 0.35f), Vec4(0.05f, 0.12f, 0.35f, 0.35f)));
    shadow->raycastTarget = false;
    // Drawn at its own size, so it stays sharp.
    Image* hero = Widgets::MakeImage(page, "Hero Car", Anchor::Center, {270, 30}, {440, 440},
                                     GameIcons::Make(Icon::Car, 440, 1.5f), ShapeArt::Hex(0xF0443A));
    hero->preserveAspect = true;
    hero->raycastTarget = false;
    CloudBand(page);

    auto sky = Theme::Title(104);
    sky.color = ShapeArt::Hex(0xFFD23F);
    sky.outlineColor = ShapeArt::Hex(0x8A3B00);
    sky.outlineWidth = 4;
    sky.align = TextAlign::MiddleLeft;
    Text* top = Widgets::MakeLabel(page, "Logo Top", Anchor::Left, {90, 160}, {640, 120}, "SKYWAY", sky);
    auto stunts = Theme::Title(118);
    stunts.outlineWidth = 4;
    stunts.align = TextAlign::MiddleLeft;
    Text* bottom = Widgets::MakeLabel(page, "Logo Bottom", Anchor::Left, {90, 58}, {640, 130}, "STUNTS", stunts);
    auto tagline = Theme::Body(26, Vec4(1, 1, 1, 0.95f));
    tagline.bold = true;
    tagline.align = TextAlign::MiddleLeft;
    tagline.shadowOffset = {0, -2};
    Text* line = Widgets::MakeLabel(page, "Tagline", Anchor::Left, {96, -20}, {640, 40},
                                    Tr("Stunt driving above the clouds"), tagline);

    Button* play = Clicky(Widgets::MakeButton(page, "Play Button", Anchor::Left, {96, -130}, {380, 124}, Tr("PLAY"),
                                              ButtonColor::Green, Icon::Play));
    play->onClick.AddListener(pages, &PageHandler::Open_CarSelectionPage);
    PageKeys::On(page, play);
    auto* pulse = play->gameObject().AddComponent<Pingpong>();
    pulse->x = pulse->y = 1.06f;
    pulse->time = 0.6f;
    pulse->startAfter = 1;
    pulse->easetype = engine::tween::Ease::easeInOutSine;

    page->AddComponent<Menu>()->coinTxt = CoinBadge(page, Anchor::TopLeft, {24, -22});
    Button* settings = Clicky(Widgets::MakeButton(page, "Settings Button", Anchor::TopRight, {-136, -22}, {92, 96}, "",
                                                  ButtonColor::Blue, Icon::Gear, true));
    settings->onClick.AddListener(pages, &PageHandler::Open_SettingsPage);
    MenuPromotion::LabelUnder(settings, Tr("SETTINGS"));
    // Kept for the promotion layer's controls.
    Slot(page, "Exit Slot", Anchor::TopRight, {-24, -22}, {92, 96});
    Slot(page, "Rate Slot", Anchor::BottomLeft, {24, 32}, {92, 96});  // room for their labels below
    Slot(page, "More Games Slot", Anchor::BottomLeft, {150, 32}, {92, 96});
    Slot(page, "Free Gift Slot", Anchor::BottomRight, {-24, 32}, {92, 96});
    MenuPromotion::FillMainMenu(page);

    Entrance(page, {&top->gameObject(), &bottom->gameObject(), &line->gameObject(), &play->gameObject()});
}

// --- the car page ----------------------------------------------------------------------------------

// The showroom behind the car page: a studio sky, a turntable, a light and the camera. Returns its
// root; the row of car models goes under `*row`.
GameObject* BuildShowroom(engine::World& world, GameObject** row) {
    // These settings belong to the world, not to the showroom's root, so hiding the root does not
    // undo the sky, the fog or the ambient light set here.
    auto& settings = render::RenderSettings::Of(world);
    auto sky = std::make_shared<render::SkyMaterial>();
    sky->topColor = {0.10f, 0.16f, 0.42f, 1};
    sky->horizonColor = {0.55f, 0.42f, 0.78f, 1};
    sky->bottomColor = {0.16f, 0.12f, 0.30f, 1};
    sky->horizonSharpness = 1.4f;
    sky->sunSize = 0;
    settings.skybox = sky;
    settings.fog = true;
    // The floor fades into exactly the colour the sky has at the horizon, which hides the line
    // where the two meet.
    settings.fogColor = sky->horizonColor;
    settings.fogMode = render::FogMode::Linear;
    // The camera stands about 16 units from the turntable, so the car is clear of the fog, while
    // the floor, reaching 150 units out from the middle, is fully fogged long before its edge.
    settings.fogStartDistance = 20;
    settings.fogEndDistance = 70;
    settings.ambientLight = {0.66f, 0.64f, 0.78f};

    GameObject* root = world.CreateObject("Showroom");
    GameObject* cam = world.CreateObject("Showroom Camera", root);
    auto* camera = cam->AddComponent<render::Camera>();
    camera->fieldOfView = 30;
    // The car sits left of the middle, clear of the ratings card on the right.
    cam->transform.SetPosition({0, 4.0f, 15.5f});
    // The turntable is at the origin, so aiming 3 units to one side of it is what moves the car
    // off centre.
    cam->transform.LookAt({-3.0f, 0.5f, 0});

    GameObject* sun = world.CreateObject("Showroom Light", root);
    sun->transform.SetEulerAngles({48, 160, 0});
    auto* light = sun->AddComponent<render::Light>();
    light->intensity = 1.15f;
    light->shadowStrength = 0.6f;

    auto floor = render::Material::Make({0.20f, 0.17f, 0.34f, 1});
    floor->specular = 0.05f;
    GameObject* ground = world.CreateObject("Floor", root);
    ground->AddComponent<render::MeshRenderer>(render::Mesh::Plane(300, 300, 1), floor)->castShadows = false;
    auto plate = render::Material::Make({0.34f, 0.36f, 0.48f, 1});
    plate->specular = 0.5f;
    plate->shininess = 30;
    GameObject* turntable = world.CreateObject("Turntable", root);
    turntable->AddComponent<render::MeshRenderer>(render::Mesh::Cylinder(3.2f, 0.12f, 48), plate)->castShadows = false;
    // Half the plate's height of 0.12, so it stands on the floor with its top at 0.12, the height
    // DisplayCar counts on.
    turntable->transform.SetPosition({0, 0.06f, 0});
    auto rim = render::Material::Make({1.0f, 0.74f, 0.18f, 1});
    rim->emission = {0.45f, 0.28f, 0.04f};
    GameObject* ring = world.CreateObject("Turntable Rim", root);
    ring->AddComponent<render::MeshRenderer>(render::Mesh::Cylinder(3.4f, 0.08f, 48), rim)->castShadows = false;
    // The rim is 0.2 wider than the plate and ends at 0.08, below the plate's top of 0.12, so it
    // shows as a low ring round it.
    ring->transform.SetPosition({0, 0.04f, 0});

    *row = world.CreateObject("Cars Parent", root);
    return root;
}

// A display model of a car: its looks on wheels resting on the turntable, no physics.
GameObject* DisplayCar(engine::World& world, GameObject* row, const CarEntry& entry, int index) {
    using engine::vehicle::CarController;
    const auto& t = entry.tuning;
    GameObject* car = world.CreateObject("Car " + std::to_string(index) + " " + entry.name, row);
    const float ride = CarController::RideHeight(t);
    // 0.12 is the top of the turntable and has to change with it. With a wheel radius of 0.4 and a
    // ride height of 0.6, the car's origin is at 0.72 and a wheel's centre 0.2 lower at 0.52,
    // which puts the tyre's bottom at 0.12.
    car->transform.SetLocalPosition({0, 0.12f + ride, 0});
    car->transform.SetLocalEulerAngles({0, 140, 0});
    for (int i = 0; i < CarController::kWheelCount; ++i) {
        GameObject* wheel = world.CreateObject(CarController::kWheelNames[i], car);
        // The index order is front left, front right, rear left, rear right, and the names from
        // kWheelNames are given out in that order.
        const bool left = i % 2 == 0, front = i < 2;
        // Resting on its spring: the tyre's bottom on the plate.
        wheel->transform.SetLocalPosition(
            {left ? -t.wheelHalfTrack : t.wheelHalfTrack, t.wheelRadius - ride, front ? t.frontAxleZ : t.rearAxleZ});
    }
    CarModel::Build(world, *car, entry.look, t);
    return car;
}

// The car page's ratings card: the car's name, three bars each with its rating in figures, and the mark
// of a car already owned. Returns the name's label; `card` is the card.
Text* BuildRatingsCard(GameObject* page, CarSelection* cs, GameObject*& card) {
    Image* stats = Widgets::MakePanel(page, "Stats", Anchor::Right, {-40, 10}, {420, 420});
    card = &stats->gameObject();
    GameObject* s = card;
    stats->raycastTarget = false;
    auto nameStyle = Theme::ButtonText(ButtonColor::Blue, 40);
    Text* carName = Widgets::MakeLabel(s, "Car Name", Anchor::Top, {0, -44}, {360, 56}, "", nameStyle);
    const char* captions[] = {N_("TOP SPEED"), N_("ACCELERATION"), N_("HANDLING")};
    const ButtonColor colors[] = {ButtonColor::Green, ButtonColor::Orange, ButtonColor::Blue};
    engine::Ref<Image>* bars[] = {&cs->maxSpeedImg, &cs->accelerationImg, &cs->handlingImg};
    engine::Ref<Text>* figures[] = {&cs->maxSpeedTxt, &cs->accelerationTxt, &cs->handlingTxt};
    for (int i = 0; i < 3; ++i) {
        auto st = Theme::Body(22);
        st.bold = true;
        st.align = TextAlign::MiddleLeft;
        const float y = -112 - static_cast<float>(i) * 84;
        Widgets::MakeLabel(s, captions[i], Anchor::Top, {0, y}, {350, 30}, TrDynamic(captions[i]), st);
        // The rating in figures at the bar's right end.
        auto figure = st;
        figure.align = TextAlign::MiddleRight;
        *figures[i] = Widgets::MakeLabel(s, std::string(captions[i]) + " Rating", Anchor::Top, {151, y - 36}, {48, 30},
                                         "", figure);
        *bars[i] =
            Widgets::MakeBar(s, std::string(captions[i]) + " Bar", Anchor::Top, {-27, y - 36}, {296, 28}, 0, colors[i]);
    }
    // A car already owned says so in words and with a tick at the card's foot, beside the colours of the
    // SELECT and BUY buttons.
    Image* owned = Widgets::MakeImage(s, "Owned Mark", Anchor::Bottom, {0, 20}, {170, 42}, Theme::DarkPanel());
    Widgets::MakeIcon(&owned->gameObject(), "Tick", Anchor::Left, {14, 0}, {32, 32}, Icon::Check,
                      Theme::BaseColor(ButtonColor::Green));
    auto ownedStyle = Theme::Body(22, Vec4(1));
    ownedStyle.bold = true;
    ownedStyle.wrap = false;
    ownedStyle.bestFit = true;
    ownedStyle.align = TextAlign::MiddleLeft;
    Widgets::MakeLabel(&owned->gameObject(), "Caption", Anchor::Left, {54, 0}, {92, 36}, Tr("OWNED"), ownedStyle);
    cs->ownedMark = &owned->gameObject();
    return carName;
}

void BuildCarPage(GameObject* page, PageHandler* pages, GameObject* row, engine::World& world,
                  const GameContent& content) {
    auto* cs = page->AddComponent<CarSelection>();
    cs->carsParent = row;

    const int count = content.CarCount();
    // The car played last is the one shown when the player comes back.
    const int shown = std::clamp(CarChoice::vehicleIndex, 0, std::max(0, count - 1));
    cs->vehicleIndex = shown;
    for (int i = 0; i < count; ++i) {
        const auto& entry = content.cars.cars[i];
        GameObject* model = entry ? DisplayCar(world, row, *entry, i)
                                  : world.CreateObject("Car " + std::to_string(i) + " (refused)", row);
        model->SetActive(i == shown);
        cs->myVehicle.emplace_back(model);
        cs->vehicleCostArray.push_back(entry ? entry->price : 0);
        cs->vehicledetails.push_back(entry ? VehicleDetails{entry->maxSpeed, entry->acceleration, entry->handling}
                                           : VehicleDetails{});
    }

    // The drag area first, under everything else that catches a press.
    Image* drag = Widgets::MakeImage(page, "Drag Area", Anchor::Stretch, {0, 0}, {0, 0}, nullptr, Vec4(0));
    drag->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({0, 120, 0, 130});
    drag->gameObject().AddComponent<RotateCar>();

    // Darker bands at the top and bottom, so the bars read over the sky.
    Widgets::MakeImage(page, "Top Shade", Anchor::StretchTop, {0, 0}, {0, 140}, nullptr, {0.05f, 0.06f, 0.18f, 0.35f})
        ->raycastTarget = false;
    Widgets::MakeImage(page, "Bottom Shade", Anchor::StretchBottom, {0, 0}, {0, 150}, nullptr,
                       {0.05f, 0.06f, 0.18f, 0.35f})
        ->raycastTarget = false;

    Ribbon(page, Tr("SELECT CAR"), ButtonColor::Orange);
    BackButton(page)->onClick.AddListener(pages, &PageHandler::Open_MenuPage);
    cs->totalCoinsTxt = CoinBadge(page, Anchor::TopRight, {-24, -22});

    // The ratings card on the right.
    GameObject* s = nullptr;
    Text* carName = BuildRatingsCard(page, cs, s);

    // The position counter under the car.
    Image* pill = Widgets::MakeImage(page, "Counter", Anchor::Bottom, {-250, 40}, {150, 56}, Theme::DarkPanel());
    pill->raycastTarget = false;
    cs->noOfCars = Widgets::MakeLabel(&pill->gameObject(), "Count", Anchor::Stretch, {0, 0}, {0, 0},
                                      std::to_string(shown + 1) + "/10", Theme::Title(32));

    Button* prev = Clicky(Widgets::MakeButton(page, "Previous Button", Anchor::Bottom, {-420, 12}, {104, 112}, "",
                                              ButtonColor::Yellow, Icon::ArrowLeft, true));
    prev->onClick.AddListener(cs, &CarSelection::PreviousClick);
    Button* next = Clicky(Widgets::MakeButton(page, "Next Button", Anchor::Bottom, {-80, 12}, {104, 112}, "",
                                              ButtonColor::Yellow, Icon::ArrowRight, true));
    next->onClick.AddListener(cs, &CarSelection::NextClick);
    cs->previousBtn = &prev->gameObject();
    cs->nextBtn = &next->gameObject();
    prev->gameObject().SetActive(shown > 0);
    next->gameObject().SetActive(shown < count - 1);

    Button* select = Clicky(Widgets::MakeButton(page, "Select Button", Anchor::BottomRight, {-92, 32}, {300, 104},
                                                Tr("SELECT"), ButtonColor::Green, Icon::Check));
    select->onClick.AddListener(pages, &PageHandler::Open_LevelSelectionPage);
    // Return takes an owned car on to the levels; a car for sale is bought by a click only.
    PageKeys::On(page, select);
    Button* buy = Clicky(Widgets::MakeButton(page, "Buy Button", Anchor::BottomRight, {-92, 32}, {300, 104}, "0",
                                             ButtonColor::Orange, Icon::Coin));
    buy->onClick.AddListener(cs, &CarSelection::BuyClick);
    cs->selectBtn = &select->gameObject();
    cs->vehicleCostBtn = &buy->gameObject();
    cs->vehicleCostTxt = buy->gameObject().transform.Find("Text")->gameObject().GetComponent<Text>();
    buy->gameObject().SetActive(false);

    // Beside the price when BUY is pressed without the coins: how many are missing, and free ones.
    Image* shortPanel =
        Widgets::MakePanel(page, "Short Of Coins", Anchor::BottomRight, {-400, 22}, {256, 124}, Theme::DarkPanel());
    auto shortStyle = Theme::Body(20, Vec4(1));
    shortStyle.bold = true;
    shortStyle.bestFit = true;
    cs->shortOfCoinsText =
        Widgets::MakeLabel(&shortPanel->gameObject(), "Missing", Anchor::Top, {0, -10}, {240, 36}, "", shortStyle);
    Button* freeCoins =
        Clicky(Widgets::MakeButton(&shortPanel->gameObject(), "Free Coins Button", Anchor::Bottom, {0, 12}, {220, 60},
                                   Tr("FREE COINS"), ButtonColor::Yellow, Icon::Coin));
    freeCoins->onClick.AddListener([] {
        if (AdScript* ads = AdScript::_instance.Get()) ads->ShowFreeGiftPopUp();
    });
    cs->shortOfCoinsPanel = &shortPanel->gameObject();
    shortPanel->gameObject().SetActive(false);

    Entrance(page, {s, &select->gameObject(), &buy->gameObject()});

    // The name follows the car shown.
    std::vector<std::string> names;
    for (const auto& entry : content.cars.cars) names.push_back(entry ? entry->name : "");
    const auto showName = [carName, cs, names] {
        const int i = cs->vehicleIndex;
        carName->SetText(i >= 0 && i < static_cast<int>(names.size()) ? names[i] : "");
    };
    showName();
    prev->onClick.AddListener(showName);
    next->onClick.AddListener(showName);
}

// --- the level grid ---------------------------------------------------------------------------------

void BuildLevelGrid(GameObject* page, PageHandler* pages, const GameContent& content) {
    Backdrop(page, 0x9A7BFF, 0x3A2E9E);
    Ribbon(page, Tr("SELECT LEVEL"), ButtonColor::Green);
    BackButton(page)->onClick.AddListener(pages, &PageHandler::Open_CarSelectionPage);

    auto* ls = page->AddComponent<LevelSelection>();
    ls->coinTxt = CoinBadge(page, Anchor::TopRight, {-24, -22});
    ls->lockedColor = {Color32{255, 255, 255, 255}, Theme::kLockedTint};
    auto* locks = page->AddComponent<LevelLocks>();

    // Pages of a dozen levels, four across and three down, with arrows either side.
    auto* paging = page->AddComponent<LevelGridPages>();
    const int count = content.LevelCount();
    constexpr int kColumns = 4, kRows = 3;
    const float cellW = 236, cellH = 146, gap = 16;
    const int pageCount = std::max(1, (count + LevelGridPages::kPerPage - 1) / LevelGridPages::kPerPage);
    GameObject* pagesRoot = &Widgets::MakeRect(page, "Grid", Anchor::Center, {0, -40},
                                               {kColumns * (cellW + gap) - gap, kRows * (cellH + gap) - gap})
                                 ->gameObject();
    for (int p = 0; p < pageCount; ++p) {
        auto* grid = Widgets::MakeRect(pagesRoot, "Page " + std::to_string(p + 1), Anchor::Stretch, {0, 0}, {0, 0});
        paging->pages.emplace_back(&grid->gameObject());
    }
    for (int n = 1; n <= count; ++n) {
        const int index = (n - 1) % LevelGridPages::kPerPage;
        const int col = index % kColumns, row = index / kColumns;
        GameObject* grid = paging->pages[static_cast<size_t>((n - 1) / LevelGridPages::kPerPage)].Get();
        const std::string scene = content.SceneOf(n);
        const ButtonColor color = scene == "InGame2" ? ButtonColor::Orange : ButtonColor::Blue;
        Button* b =
            Widgets::MakeButton(grid, "Level " + std::to_string(n), Anchor::TopLeft,
                                {static_cast<float>(col) * (cellW + gap), -static_cast<float>(row) * (cellH + gap)},
                                {cellW, cellH}, "", color);
        b->gameObject().GetComponent<engine::ui::RectTransform>()->pivot = {0, 1};
        GameObject* o = &b->gameObject();
        // The caption MakeButton made is replaced by the number, the level's picture and name, its best
        // stars and the status line.
        if (engine::Transform* t = o->transform.Find("Text")) t->gameObject().SetActive(false);
        const LevelDesc* level = static_cast<size_t>(n - 1) < content.levels.size() && content.levels[n - 1]
                                     ? &*content.levels[n - 1]
                                     : nullptr;
        std::string setting = content.levelList.levels[n - 1].setting;
        if (setting.empty()) setting = scene == "InGame2" ? "canyon" : "sea";
        if (level) {
            Image* map = Widgets::MakeImage(o, "Picture", Anchor::TopLeft, {12, -12}, {112, 84},
                                            LevelMapArt::Make(*level, setting, 112, 84));
            map->gameObject().GetComponent<engine::ui::RectTransform>()->pivot = {0, 1};
            map->raycastTarget = false;
        }
        Widgets::MakeLabel(o, "Number", Anchor::TopRight, {-14, -8}, {100, 50}, std::to_string(n),
                           Theme::ButtonText(color, 44))
            ->gameObject()
            .GetComponent<engine::ui::RectTransform>()
            ->pivot = {1, 1};
        Text* name = Widgets::MakeLabel(o, "Name", Anchor::TopRight, {-8, -54}, {108, 50}, level ? level->name : "",
                                        Theme::ButtonText(color, 20));
        name->gameObject().GetComponent<engine::ui::RectTransform>()->pivot = {1, 1};
        std::vector<engine::Ref<Image>> starIcons;
        const int starCount = level ? static_cast<int>(level->stars.size()) : 0;
        // Along the foot of the picture (12..124), closer and smaller when there are many, so that a level
        // of seven stars keeps them on its picture, clear of its name.
        const float pitch = std::min(24.0f, 110.0f / static_cast<float>(std::max(starCount, 1)));
        const float starSize = std::min(22.0f, pitch - 1);
        for (int st = 0; st < starCount; ++st) {
            Image* star = Widgets::MakeIcon(o, "Star " + std::to_string(st + 1), Anchor::BottomLeft,
                                            {13 + pitch * static_cast<float>(st), 52 + (22 - starSize) / 2},
                                            {starSize, starSize}, Icon::StarEmpty);
            star->raycastTarget = false;
            starIcons.emplace_back(star);
        }
        paging->stars.push_back(std::move(starIcons));
        Image* strip = Widgets::MakeImage(o, "Status Strip", Anchor::StretchBottom, {0, 0}, {0, 34}, Theme::DarkPanel(),
                                          Vec4(1, 1, 1, 0.55f));
        strip->raycastTarget = false;
        strip->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({10, cellH - 42, 10, 8});
        Text* status = Widgets::MakeLabel(&strip->gameObject(), "Status", Anchor::Stretch, {0, 0}, {0, 0}, Tr("LOCKED"),
                                          Theme::ButtonText(ButtonColor::Grey, 20));
        // The level's best time at the strip's right end, once it has been completed.
        auto timeStyle = Theme::ButtonText(ButtonColor::Yellow, 17);
        timeStyle.align = engine::ui::TextAlign::MiddleRight;
        paging->bestTimes.emplace_back(
            Widgets::MakeLabel(&strip->gameObject(), "Best Time", Anchor::Right, {-6, 0}, {64, 30}, "", timeStyle));
        o->AddComponent<GameSceneName>()->gamescenename =
            scene == "InGame2" ? GameSceneEnum::ingame2 : GameSceneEnum::inGame1;
        b->onClick.AddListener(ls, &LevelSelection::LevelClick, n);
        paging->buttons.emplace_back(b);
        GameObject* lock = &Widgets::MakeIcon(o, "Lock", Anchor::TopRight, {8, 8}, {46, 46}, Icon::Lock)->gameObject();
        ls->levels.emplace_back(o->GetComponent<Image>());
        ls->selectBtnText.emplace_back(status);
        locks->labels.emplace_back(status);
        locks->icons.emplace_back(lock);
    }
    // The arrows and the page number.
    Button* prev = Widgets::MakeButton(page, "Previous Page", Anchor::Center, {-560, -40}, {80, 80}, "",
                                       ButtonColor::Yellow, Icon::ArrowLeft, true);
    Button* next = Widgets::MakeButton(page, "Next Page", Anchor::Center, {560, -40}, {80, 80}, "", ButtonColor::Yellow,
                                       Icon::ArrowRight, true);
    prev->onClick.AddListener(paging, &LevelGridPages::PreviousPage);
    next->onClick.AddListener(paging, &LevelGridPages::NextPage);
    paging->previous = &prev->gameObject();
    paging->next = &next->gameObject();
    paging->pageText = Widgets::MakeLabel(page, "Page Number", Anchor::Bottom, {0, 30}, {300, 40},
                                          Tr("PAGE {page} / {pages}").Arg("page", 1).Arg("pages", 1),
                                          Theme::ButtonText(ButtonColor::Grey, 24));
    paging->ShowPage(0);
    paging->keys = PageKeys::On(page, nullptr);  // Return plays the newest level
    Entrance(page, {pagesRoot});
}

// --- the loading page ---------------------------------------------------------------------------

GameObject* BuildLoadingPage(GameObject* canvas) {
    // Built after the other pages of the canvas, so it is drawn over them when it is shown.
    GameObject* page = &Widgets::MakeRect(canvas, "Loading Page", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    Backdrop(page, 0x2A5BC4, 0x132C6E);
    Widgets::MakeLabel(page, "Logo", Anchor::Center, {0, 110}, {1000, 110}, "SKYWAY STUNTS", Theme::Title(84));
    auto* loading = page->AddComponent<LoadingAnimation>();
    loading->LoadingText =
        Widgets::MakeLabel(page, "Loading Label", Anchor::Center, {0, -40}, {400, 50}, "Loading", Theme::Title(36));
    loading->loadingBar =
        Widgets::MakeBar(page, "Loading Bar", Anchor::Center, {0, -110}, {640, 40}, 0, ButtonColor::Yellow);
    page->SetActive(false);
    return page;
}

}  // namespace

void BuildMenuScene(engine::World& world, const GameSetup& setup) {
    const GameContent& content = GameContent::Get(setup.contentDir);

    GameObject* soundObj = world.CreateObject("Sound Manager");
    // The sound manager stands on an object of its own, outside the canvas, so hiding a page does
    // not switch it off.
    soundObj->AddComponent<SoundManager>()->UseGameClips();

    // Filled in by BuildShowroom through the pointer; BuildCarPage later puts the models under it.
    GameObject* row = nullptr;
    GameObject* showroom = BuildShowroom(world, &row);

    // Made before the pages, as their buttons take its address for their listeners. Its own page
    // fields can wait until the end of this function, because it opens the first page on its first
    // frame.
    auto* pages = world.CreateObject("Page Handler")->AddComponent<PageHandler>();
    GameObject* canvas = Widgets::MakeCanvas(world, "Menu Canvas");
    GameObject* menu = FullPage(canvas, "Menu Page");
    const SettingsPage settings = BuildSettingsPage(canvas);
    GameObject* cars = FullPage(canvas, "Car Selection Page");
    GameObject* levels = FullPage(canvas, "Level Selection Page");
    BuildMainMenu(menu, pages);
    // Wired here because BuildSettingsPage is given just the canvas and knows no PageHandler; it
    // returns its back button for this.
    settings.back->onClick.AddListener(pages, &PageHandler::Open_MenuPage);
    BuildCarPage(cars, pages, row, world, content);
    BuildLevelGrid(levels, pages, content);

    pages->menuPage = menu;
    pages->settingspage = settings.page;
    pages->levelSelectionPage = levels;
    pages->carSelectionPage = cars;
    pages->loadingPage = BuildLoadingPage(canvas);
    // Not the object CarSelection calls carsParent: that one is the row of models alone.
    pages->carsParent = showroom;  // the models' row sits in it, with the stage and the camera that show them
    // Hidden at the end, once the models are in it, so the menu opens without the stage behind it.
    showroom->SetActive(false);
}

}  // namespace game

#include "game/frontend/SettingsPage.h"

#include <string>

#include "engine/i18n/Message.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapeArt.h"
#include "engine/ui/Text.h"
#include "game/frontend/ButtonTouchFeel.h"
#include "game/frontend/MoveMe.h"
#include "game/frontend/PlayerOptionsPanel.h"
#include "game/frontend/Settings.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/Widgets.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Anchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::ShapeArt;
using engine::ui::Text;
using engine::ui::TextAlign;

namespace {

Button* Clicky(Button* button) {
    button->gameObject().AddComponent<ButtonTouchFeel>();
    return button;
}

// A card with a title along its top; returns the card.
GameObject* Card(GameObject* page, const char* name, const Message& title, Anchor anchor, Vec2 position, Vec2 size) {
    GameObject* card = &Widgets::MakePanel(page, name, anchor, position, size)->gameObject();
    auto style = Theme::Title(30);
    style.color = ShapeArt::Hex(0x2F5FD0);
    style.outlineWidth = 0;
    style.shadowOffset = {0, 0};
    style.align = TextAlign::MiddleLeft;
    Widgets::MakeLabel(card, "Title", Anchor::StretchTop, {0, -14}, {0, 44}, title, style)
        ->gameObject()
        .GetComponent<engine::ui::RectTransform>()
        ->Fill({28, 12, 28, size.y - 56});
    return card;
}

constexpr float kRowH = 54;  // the left card's nine rows, end to end

// One line of a card: a tinted strip with an icon and a caption; returns the strip.
GameObject* Row(GameObject* card, const std::string& name, float y, float width, Icon icon, const Message& caption) {
    Image* strip =
        Widgets::MakeImage(card, name, Anchor::Top, {0, y}, {width, kRowH}, Theme::DarkPanel(), Vec4(1, 1, 1, 0.22f));
    strip->raycastTarget = false;
    GameObject* r = &strip->gameObject();
    Widgets::MakeIcon(r, "Icon", Anchor::Left, {18, 0}, {44, 44}, icon, ShapeArt::Hex(0x2B3A55));
    auto style = Theme::Body(25, ShapeArt::Hex(0x2B3A55));
    style.bold = true;
    style.wrap = false;
    style.bestFit = true;
    style.align = TextAlign::MiddleLeft;
    Widgets::MakeLabel(r, "Caption", Anchor::Left, {76, 0}, {width - 76 - 140, kRowH}, caption, style);
    return r;
}

Button* Switch(GameObject* row, const std::string& name) {
    return Clicky(Widgets::MakeButton(row, name, Anchor::Right, {-12, 0}, {116, kRowH - 6}, TrC("switch", "ON"),
                                      ButtonColor::Green));
}

// The centre of the left card's row `i`, below the card's title.
constexpr float RowY(int i) { return -70 - static_cast<float>(i) * kRowH; }

// The two cards side by side: sound and view on the left, controls on the right.
constexpr float kLeftW = 470, kRightW = 720, kGap = 20, kCardsLeft = -(kLeftW + kGap + kRightW) / 2;

// The header: back, the title ribbon, the coin balance. Returns the balance's text.
Text* BuildHeader(GameObject* page, SettingsPage& out) {
    out.back = Clicky(Widgets::MakeButton(page, "Back Button", Anchor::TopLeft, {24, -22}, {92, 96}, "",
                                          ButtonColor::Red, Icon::ArrowLeft, true));
    Image* ribbon =
        Widgets::MakeImage(page, "Header", Anchor::Top, {0, -22}, {520, 96}, Theme::ButtonFace(ButtonColor::Purple));
    ribbon->raycastTarget = false;
    Widgets::MakeLabel(&ribbon->gameObject(), "Title", Anchor::Stretch, {0, 4}, {0, 0}, Tr("SETTINGS"),
                       Theme::Title(46));
    Image* badge = Widgets::MakeImage(page, "Coin Badge", Anchor::TopRight, {-24, -22}, {240, 68}, Theme::DarkPanel());
    badge->raycastTarget = false;
    Widgets::MakeIcon(&badge->gameObject(), "Coin", Anchor::Left, {38, 0}, {56, 56}, Icon::Coin);
    auto coinStyle = Theme::ButtonText(ButtonColor::Yellow, 34);
    coinStyle.align = TextAlign::MiddleRight;
    return Widgets::MakeLabel(&badge->gameObject(), "Coins", Anchor::Right, {-22, 0}, {160, 60}, "0", coinStyle);
}

// The master volume: a round toggle whose picture is the speaker on or off, worked by the page's
// Settings.
void BuildVolumeRow(GameObject* page, GameObject* card, float rowW, Text* coins, SettingsPage& out) {
    GameObject* volumeRow = Row(card, "Volume Row", RowY(2), rowW, Icon::SpeakerOn, Tr("ALL AUDIO"));
    Button* volume = Clicky(Widgets::MakeButton(volumeRow, "Volume Button", Anchor::Right, {-40, 0},
                                                {kRowH - 4, kRowH - 4}, "", ButtonColor::Blue, Icon::SpeakerOn, true));
    auto* settings = page->AddComponent<Settings>();
    out.settings = settings;
    settings->coinTxt = coins;
    settings->soundOn = Theme::IconSprite(Icon::SpeakerOn);
    settings->soundOff = Theme::IconSprite(Icon::SpeakerOff);
    if (engine::Transform* icon = volume->gameObject().transform.Find("Icon")) {
        auto* picture = icon->gameObject().GetComponent<Image>();
        settings->soundBtn = picture;
        const auto* audio = page->world().GetSystem<engine::audio::AudioSystem>();
        if (picture && audio && audio->MasterVolume() <= 0) picture->SetSprite(settings->soundOff);
    }
    volume->onClick.AddListener(settings, &Settings::CheckSound);
}

// The language, in the top bar beside the back button: a press moves on to the next one; the button
// names it in its own words, so a player who cannot read the current one still finds theirs.
void BuildLanguageButton(GameObject* page, PlayerOptionsPanel* options) {
    Button* button = Clicky(Widgets::MakeButton(page, "Language Button", Anchor::TopLeft, {136, -34}, {230, 72},
                                                Message(), ButtonColor::Blue));
    options->languageButton = button;
    button->onClick.AddListener(options, &PlayerOptionsPanel::NextLanguage);
}

// Music, sound effects, the master volume, camera shake, full screen, the ghost, the graphics, reduced
// motion and automatic throttle.
// Returns the card.
GameObject* BuildSoundCard(GameObject* page, Text* coins, SettingsPage& out) {
    PlayerOptionsPanel* options = out.options;
    GameObject* left =
        Card(page, "Sound Card", Tr("SOUND & VIEW"), Anchor::Top, {kCardsLeft + kLeftW / 2, -150}, {kLeftW, 560});
    const float rowW = kLeftW - 40;
    auto soundManager = [&world = page->world()]() { return SoundManager::Instance(world); };
    options->musicSwitch = Switch(Row(left, "Music Row", RowY(0), rowW, Icon::MusicNote, Tr("MUSIC")), "Music Switch");
    options->musicSwitch->onClick.AddListener([soundManager, options] {
        if (SoundManager* s = soundManager()) s->CheckMusic();
        options->Refresh();
    });
    options->soundSwitch =
        Switch(Row(left, "Sound Row", RowY(1), rowW, Icon::SpeakerOn, Tr("SOUND EFFECTS")), "Sound Switch");
    options->soundSwitch->onClick.AddListener([soundManager, options] {
        if (SoundManager* s = soundManager()) s->CheckSound();
        options->Refresh();
    });
    BuildVolumeRow(page, left, rowW, coins, out);
    options->shakeSwitch =
        Switch(Row(left, "Shake Row", RowY(3), rowW, Icon::Car, Tr("CAMERA SHAKE")), "Camera Shake Switch");
    options->shakeSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleCameraShake);
    options->fullScreenSwitch =
        Switch(Row(left, "Full Screen Row", RowY(4), rowW, Icon::Gear, Tr("FULL SCREEN")), "Full Screen Switch");
    options->fullScreenSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleFullScreen);
    // The best run raced as a ghost: with the same car, the best with any car, or none.
    options->ghostSwitch = Switch(Row(left, "Ghost Row", RowY(5), rowW, Icon::Car, Tr("GHOST CAR")), "Ghost Switch");
    options->ghostSwitch->onClick.AddListener(options, &PlayerOptionsPanel::CycleGhost);
    // The 3D scene's resolution, shadows and scenery detail: adapting to the frame rate, or fixed.
    options->graphicsSwitch =
        Switch(Row(left, "Graphics Row", RowY(6), rowW, Icon::Gear, Tr("GRAPHICS")), "Graphics Switch");
    options->graphicsSwitch->onClick.AddListener(options, &PlayerOptionsPanel::CycleGraphics);
    // Comfort and one-hand driving: pages without slides or bounces, and a car that drives on by itself.
    options->reducedMotionSwitch = Switch(
        Row(left, "Reduced Motion Row", RowY(7), rowW, Icon::Gear, Tr("REDUCED MOTION")), "Reduced Motion Switch");
    options->reducedMotionSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleReducedMotion);
    options->autoThrottleSwitch =
        Switch(Row(left, "Auto Throttle Row", RowY(8), rowW, Icon::Car, Tr("AUTO THROTTLE")), "Auto Throttle Switch");
    options->autoThrottleSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleAutoThrottle);
    return left;
}

void BuildSchemeButtons(GameObject* card, PlayerOptionsPanel* options) {
    static constexpr const char* kSchemes[kControlSchemeCount] = {N_("KEYBOARD"), N_("GAMEPAD"), N_("TOUCH BUTTONS"),
                                                                  N_("TOUCH WHEEL")};
    for (int i = 0; i < kControlSchemeCount; ++i) {
        const float x = -kRightW / 2 + 28 + 82 + static_cast<float>(i) * 170;
        Button* b = Clicky(Widgets::MakeButton(card, std::string("Scheme ") + kSchemes[i], Anchor::Top, {x, -90},
                                               {160, 60}, TrDynamic(kSchemes[i]), ButtonColor::White));
        // One size for the four captions; the long ones take two lines.
        if (engine::Transform* t = b->gameObject().transform.Find("Text")) {
            auto* text = t->gameObject().GetComponent<Text>();
            auto style = Theme::ButtonText(ButtonColor::White, 20);
            style.wrap = true;
            style.lineSpacing = 0.9f;
            text->SetStyle(style);
        }
        b->onClick.AddListener(options, &PlayerOptionsPanel::SelectScheme, i);
        options->schemeButtons[i] = b;
    }
}

// A caption per driving action and a button per key slot, which starts a rebind.
void BuildKeyRows(GameObject* card, PlayerOptionsPanel* options) {
    auto headStyle = Theme::Body(20, ShapeArt::Hex(0x51607A));
    headStyle.bold = true;
    headStyle.wrap = false;
    headStyle.align = TextAlign::MiddleLeft;
    Widgets::MakeLabel(card, "Keys Heading", Anchor::Top, {-kRightW / 2 + 28 + 150, -172}, {300, 36},
                       Tr("DRIVING KEYS"), headStyle);
    for (int a = 0; a < static_cast<int>(engine::vehicle::KeyBindings::kActions); ++a) {
        const auto action = static_cast<engine::vehicle::DriveAction>(a);
        const float y = -222 - static_cast<float>(a) * 52;
        auto style = Theme::Body(23, ShapeArt::Hex(0x2B3A55));
        style.bold = true;
        style.wrap = false;
        style.bestFit = true;  // a long translation shrinks beside the key buttons
        style.align = TextAlign::MiddleLeft;
        Widgets::MakeLabel(card, std::string("Action ") + PlayerOptionsPanel::ActionCaption(action), Anchor::Top,
                           {-kRightW / 2 + 28 + 150, y}, {300, 46},
                           TrDynamic(PlayerOptionsPanel::ActionCaption(action)), style);
        for (int slot = 0; slot < engine::vehicle::KeyBindings::kSlots; ++slot) {
            const int binding = a * engine::vehicle::KeyBindings::kSlots + slot;
            Button* k = Clicky(Widgets::MakeButton(card, "Key " + std::to_string(binding), Anchor::Top,
                                                   {60 + static_cast<float>(slot) * 170, y}, {156, 46}, "-",
                                                   ButtonColor::White));
            k->onClick.AddListener(options, &PlayerOptionsPanel::BeginRebind, binding);
            options->keyButtons[binding] = k;
        }
    }
}

// The control scheme, then the keys, their prompt and their reset. Returns the card.
GameObject* BuildControlsCard(GameObject* page, PlayerOptionsPanel* options) {
    GameObject* right = Card(page, "Controls Card", Tr("CONTROLS"), Anchor::Top,
                             {kCardsLeft + kLeftW + kGap + kRightW / 2, -150}, {kRightW, 560});
    BuildSchemeButtons(right, options);
    BuildKeyRows(right, options);
    auto promptStyle = Theme::Body(19, ShapeArt::Hex(0x51607A));
    promptStyle.wrap = false;
    promptStyle.bestFit = true;
    promptStyle.align = TextAlign::MiddleLeft;
    options->prompt =
        Widgets::MakeLabel(right, "Keys Prompt", Anchor::Bottom, {0, 14}, {kRightW - 56, 32}, "", promptStyle);
    Clicky(Widgets::MakeButton(right, "Reset Keys Button", Anchor::Top, {kRightW / 2 - 28 - 95, -164}, {190, 48},
                               Tr("RESET KEYS"), ButtonColor::Orange))
        ->onClick.AddListener(options, &PlayerOptionsPanel::ResetKeys);
    return right;
}

}  // namespace

SettingsPage BuildSettingsPage(GameObject* parent) {
    SettingsPage out;
    GameObject* page = &Widgets::MakeRect(parent, "Settings Page", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    page->SetActive(false);
    out.page = page;
    Widgets::MakeImage(page, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0},
                       ShapeArt::Backdrop(ShapeArt::Hex(0x6FA8FF), ShapeArt::Hex(0x3B3FC9), {1, 1, 1, 0.3f}));
    Text* coins = BuildHeader(page, out);
    out.options = page->AddComponent<PlayerOptionsPanel>();
    GameObject* left = BuildSoundCard(page, coins, out);
    GameObject* right = BuildControlsCard(page, out.options);
    BuildLanguageButton(page, out.options);

    // Each showing fades the page in and slides the two cards in from the left.
    page->AddComponent<engine::ui::CanvasGroup>();
    auto* move = page->AddComponent<MoveMe>();
    move->button = {left, right};
    move->fadeType = eFadeType::fade_in;
    move->fadingDuration = 0.35f;
    return out;
}

}  // namespace game

#include "game/frontend/SettingsPage.h"

#include <string>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Message.h"
#include "engine/platform/TouchOnly.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// Laid out for a finger on a phone held in landscape. Every target is kTarget canvas units tall and
// at least as wide: 48 dp on any phone (engine/ui/Density.h: a dp is at most 2 of the canvas's 720
// units, 1.75 on a typical phone). The page is a row of tabs beside the back button and one card
// below them across the screen's width; a tab's card holds two columns of up to five rows.
constexpr float kTarget = 96;
constexpr float kRowH = 104, kRowGap = 8;
constexpr float kMargin = 24;
constexpr float kBodyTop = 116, kBodyH = 5 * kRowH + 4 * kRowGap + 2 * 20;
constexpr float kTabW = 236, kTabGap = 12;
constexpr float kSwitchW = 170, kKeyW = 130;

// Stretches an element placed with a stretching anchor over the share `from` to `to` of its parent's
// width, less the margins.
void SpanX(GameObject* o, float from, float to, float left, float right) {
    auto* rt = o->GetComponent<engine::ui::RectTransform>();
    rt->anchorMin.x = from;
    rt->anchorMax.x = to;
    rt->sizeDelta.x = -(left + right);
    rt->anchoredPosition.x = (left - right) / 2;
}

// Adds the touch feel and returns the same button, so the call can wrap a MakeButton and still be
// chained or assigned.
Button* Clicky(Button* button) {
    button->gameObject().AddComponent<ButtonTouchFeel>();
    return button;
}

// A column of the card: its left or right half.
GameObject* Column(GameObject* card, const char* name, bool right) {
    GameObject* column =
        &Widgets::MakeRect(card, name, Anchor::Stretch, {0, 0}, {0, 0})->Fill({0, 20, 0, 20}).gameObject();
    SpanX(column, right ? 0.5f : 0, right ? 1 : 0.5f, right ? kMargin / 2 : kMargin, right ? kMargin : kMargin / 2);
    return column;
}

// The top of a column's row `i`.
constexpr float RowTop(int i) { return -static_cast<float>(i) * (kRowH + kRowGap); }

// A row's caption, between `left` and `right` units in from the row's ends.
Text* Caption(GameObject* row, float left, float right, const Message& caption, std::string name = "Caption") {
    auto style = Theme::Body(25, ShapeArt::Hex(0x2B3A55));
    style.bold = true;
    style.bestFit = true;  // a long translation shrinks, taking two lines if it must
    style.lineSpacing = 0.9f;
    style.align = TextAlign::MiddleLeft;
    Text* text = Widgets::MakeLabel(row, std::move(name), Anchor::Stretch, {0, 0}, {0, 0}, caption, style);
    text->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({left, 4, right, 4});
    return text;
}

// The tinted strip of a column's row `i`.
GameObject* Strip(GameObject* column, const std::string& name, int i) {
    Image* strip = Widgets::MakeImage(column, name, Anchor::StretchTop, {0, RowTop(i)}, {0, kRowH}, Theme::DarkPanel(),
                                      Vec4(1, 1, 1, 0.22f));
    strip->raycastTarget = false;
    return &strip->gameObject();
}

// Row `i` of a column: a tinted strip with an icon and a caption, leaving `controlW` at its right for
// the row's control. Returns the strip.
GameObject* Row(GameObject* column, const std::string& name, int i, Icon icon, const Message& caption,
                float controlW = kSwitchW) {
    GameObject* r = Strip(column, name, i);
    Widgets::MakeIcon(r, "Icon", Anchor::Left, {18, 0}, {52, 52}, icon, ShapeArt::Hex(0x2B3A55));
    Caption(r, 84, controlW + 28, caption);
    return r;
}

Button* Switch(GameObject* row, const std::string& name, float width = kSwitchW) {
    return Clicky(Widgets::MakeButton(row, name, Anchor::Right, {-(kRowH - kTarget) / 2, 0}, {width, kTarget},
                                      TrC("switch", "ON"), ButtonColor::Green));
}

// The header: back, the tabs, the coin balance. Returns the balance's text.
Text* BuildHeader(GameObject* page, SettingsPage& out) {
    out.back = Clicky(Widgets::MakeButton(page, "Back Button", Anchor::TopLeft, {kMargin, -12}, {kTarget, kTarget}, "",
                                          ButtonColor::Red, Icon::ArrowLeft, true));
    Image* badge =
        Widgets::MakeImage(page, "Coin Badge", Anchor::TopRight, {-kMargin, -26}, {220, 68}, Theme::DarkPanel());
    badge->raycastTarget = false;
    Widgets::MakeIcon(&badge->gameObject(), "Coin", Anchor::Left, {34, 0}, {56, 56}, Icon::Coin);
    auto coinStyle = Theme::ButtonText(ButtonColor::Yellow, 34);
    coinStyle.align = TextAlign::MiddleRight;
    return Widgets::MakeLabel(&badge->gameObject(), "Coins", Anchor::Right, {-20, 0}, {144, 60}, "0", coinStyle);
}

// A tab: its button in the header and its card under it; the panel shows one card at a time and marks
// its tab with a bar under the caption as well as by its colour.
GameObject* Tab(GameObject* page, GameObject* body, PlayerOptionsPanel* options, int index, const char* name,
                const Message& title) {
    const float x = (static_cast<float>(index) - 1) * (kTabW + kTabGap);
    Button* tab = Clicky(Widgets::MakeButton(page, std::string(name) + " Tab", Anchor::Top, {x, -12}, {kTabW, kTarget},
                                             title, ButtonColor::White));
    if (engine::Transform* t = tab->gameObject().transform.Find("Text")) {
        auto* text = t->gameObject().GetComponent<Text>();
        auto style = Theme::ButtonText(ButtonColor::White, 27);
        style.wrap = true;
        style.lineSpacing = 0.9f;
        text->SetStyle(style);
        // Clear of the mark under it, whatever the caption's lines (a larger text size may wrap it).
        t->gameObject().GetComponent<engine::ui::RectTransform>()->Fill({0, 0, 0, 20});
    }
    Image* mark = Widgets::MakeImage(&tab->gameObject(), "Mark", Anchor::Bottom, {0, 12}, {kTabW - 56, 6}, nullptr);
    mark->raycastTarget = false;
    tab->onClick.AddListener(options, &PlayerOptionsPanel::SelectTab, index);
    GameObject* card =
        &Widgets::MakeRect(body, std::string(name) + " Card", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    options->tabs[index] = {tab, card, &mark->gameObject()};
    return card;
}

// The master volume: a round toggle whose picture is the speaker on or off, worked by the page's
// Settings.
void BuildVolumeRow(GameObject* page, GameObject* column, int i, Text* coins, SettingsPage& out) {
    GameObject* volumeRow = Row(column, "Volume Row", i, Icon::SpeakerOn, Tr("ALL AUDIO"), kTarget + 20);
    Button* volume = Clicky(Widgets::MakeButton(volumeRow, "Volume Button", Anchor::Right, {-40, 0}, {kTarget, kTarget},
                                                "", ButtonColor::Blue, Icon::SpeakerOn, true));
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

// The language first, where the page opens: a press moves on to the next one, and the button names
// it in its own words, so a player who cannot read the current one still finds theirs. Then music,
// sound effects and the master volume; full screen, the graphics, the ghost and the privacy consent.
void BuildSoundCard(GameObject* page, GameObject* card, Text* coins, SettingsPage& out) {
    PlayerOptionsPanel* options = out.options;
    GameObject* left = Column(card, "Left Column", false);
    GameObject* right = Column(card, "Right Column", true);
    constexpr float kLanguageW = 250;
    options->languageButton =
        Switch(Row(left, "Language Row", 0, Icon::Gear, Tr("LANGUAGE"), kLanguageW), "Language Button", kLanguageW);
    options->languageButton->onClick.AddListener(options, &PlayerOptionsPanel::NextLanguage);
    auto soundManager = [&world = page->world()]() { return SoundManager::Instance(world); };
    options->musicSwitch = Switch(Row(left, "Music Row", 1, Icon::MusicNote, Tr("MUSIC")), "Music Switch");
    options->musicSwitch->onClick.AddListener([soundManager, options] {
        if (SoundManager* s = soundManager()) s->CheckMusic();
        options->Refresh();
    });
    options->soundSwitch = Switch(Row(left, "Sound Row", 2, Icon::SpeakerOn, Tr("SOUND EFFECTS")), "Sound Switch");
    options->soundSwitch->onClick.AddListener([soundManager, options] {
        if (SoundManager* s = soundManager()) s->CheckSound();
        options->Refresh();
    });
    BuildVolumeRow(page, left, 3, coins, out);
    options->fullScreenSwitch =
        Switch(Row(right, "Full Screen Row", 0, Icon::Gear, Tr("FULL SCREEN")), "Full Screen Switch");
    options->fullScreenSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleFullScreen);
    // The 3D scene's resolution, shadows and scenery detail: adapting to the frame rate, or fixed.
    options->graphicsSwitch = Switch(Row(right, "Graphics Row", 1, Icon::Gear, Tr("GRAPHICS")), "Graphics Switch");
    options->graphicsSwitch->onClick.AddListener(options, &PlayerOptionsPanel::CycleGraphics);
    // The best run raced as a ghost: with the same car, the best with any car, or none.
    options->ghostSwitch = Switch(Row(right, "Ghost Row", 2, Icon::Car, Tr("GHOST CAR")), "Ghost Switch");
    options->ghostSwitch->onClick.AddListener(options, &PlayerOptionsPanel::CycleGhost);
    // The consent given on the privacy popup, shown and taken back (or given again) with one press.
    options->consentSwitch =
        Switch(Row(right, "Consent Row", 3, Icon::Lock, Tr("ANALYTICS & PERSONALISED ADS")), "Consent Switch");
    options->consentSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleConsent);
}

// The control scheme, two by two, then the keys' reset and prompt; the keys themselves, a row per
// driving action with a button per key slot that starts a rebind. On a touch screen alone, a word on
// the touch schemes in place of the keys.
void BuildControlsCard(GameObject* card, PlayerOptionsPanel* options) {
    GameObject* left = Column(card, "Left Column", false);
    GameObject* right = Column(card, "Right Column", true);
    static constexpr const char* kSchemes[kControlSchemeCount] = {N_("KEYBOARD"), N_("GAMEPAD"), N_("TOUCH BUTTONS"),
                                                                  N_("TOUCH WHEEL")};
    for (int i = 0; i < kControlSchemeCount; ++i) {
        Button* b = Clicky(Widgets::MakeButton(left, std::string("Scheme ") + kSchemes[i], Anchor::StretchTop,
                                               {0, RowTop(i / 2) - (kRowH - kTarget) / 2}, {0, kTarget},
                                               TrDynamic(kSchemes[i]), ButtonColor::White));
        SpanX(&b->gameObject(), i % 2 == 0 ? 0 : 0.5f, i % 2 == 0 ? 0.5f : 1, i % 2 == 0 ? 0 : 6, i % 2 == 0 ? 6 : 0);
        // One size for the four captions; a long one takes two lines.
        if (engine::Transform* t = b->gameObject().transform.Find("Text")) {
            auto* text = t->gameObject().GetComponent<Text>();
            auto style = Theme::ButtonText(ButtonColor::White, 26);
            style.wrap = true;
            style.lineSpacing = 0.9f;
            text->SetStyle(style);
        }
        b->onClick.AddListener(options, &PlayerOptionsPanel::SelectScheme, i);
        options->schemeButtons[i] = b;
    }
    if (engine::platform::TouchOnly()) {
        // No keyboard to press a key on: in place of the keys, what the two touch schemes are.
        auto noteStyle = Theme::Body(26, ShapeArt::Hex(0x2B3A55));
        noteStyle.wrap = true;
        noteStyle.bestFit = true;
        noteStyle.align = TextAlign::UpperLeft;
        Text* note = Widgets::MakeLabel(right, "Touch Note", Anchor::StretchTop, {0, RowTop(0) - 12}, {0, 3 * kRowH},
                                        Tr("TOUCH BUTTONS: the pedals and two steering buttons on the screen.\n"
                                           "TOUCH WHEEL: the pedals and a steering wheel you turn with a finger."),
                                        noteStyle);
        SpanX(&note->gameObject(), 0, 1, 18, 18);
        return;
    }
    constexpr float kResetW = 250;
    GameObject* keysRow = Row(left, "Keys Row", 2, Icon::Gear, Tr("DRIVING KEYS"), kResetW);
    Clicky(Widgets::MakeButton(keysRow, "Reset Keys Button", Anchor::Right, {-(kRowH - kTarget) / 2, 0},
                               {kResetW, kTarget}, Tr("RESET KEYS"), ButtonColor::Orange))
        ->onClick.AddListener(options, &PlayerOptionsPanel::ResetKeys);
    auto promptStyle = Theme::Body(24, ShapeArt::Hex(0x2B3A55));
    promptStyle.bestFit = true;
    promptStyle.align = TextAlign::UpperLeft;
    options->prompt = Widgets::MakeLabel(left, "Keys Prompt", Anchor::StretchTop, {0, RowTop(3) - 12},
                                         {0, 2 * kRowH - 24}, "", promptStyle);
    SpanX(&options->prompt->gameObject(), 0, 1, 18, 18);

    for (int a = 0; a < static_cast<int>(engine::vehicle::KeyBindings::kActions); ++a) {
        const auto action = static_cast<engine::vehicle::DriveAction>(a);
        const std::string caption = PlayerOptionsPanel::ActionCaption(action);
        GameObject* row = Strip(right, "Action Row " + caption, a);
        const float slotsW = engine::vehicle::KeyBindings::kSlots * (kKeyW + 10);
        Caption(row, 20, slotsW + 16, TrDynamic(PlayerOptionsPanel::ActionCaption(action)), "Action " + caption);
        for (int slot = 0; slot < engine::vehicle::KeyBindings::kSlots; ++slot) {
            const int binding = a * engine::vehicle::KeyBindings::kSlots + slot;
            const float x = -(kRowH - kTarget) / 2 - static_cast<float>(1 - slot) * (kKeyW + 10);
            Button* k = Clicky(Widgets::MakeButton(row, "Key " + std::to_string(binding), Anchor::Right, {x, 0},
                                                   {kKeyW, kTarget}, "-", ButtonColor::White));
            k->onClick.AddListener(options, &PlayerOptionsPanel::BeginRebind, binding);
            options->keyButtons[binding] = k;
        }
    }
}

// Seeing and comfort on the left: larger texts, a HUD on solid plates, pages without slides or
// bounces, a steady camera. Driving with one hand or fewer keys on the right: a car that drives on by itself, steering
// that keeps it on the deck at low speed, pedals latched by a tap.
void BuildAccessibilityCard(GameObject* card, PlayerOptionsPanel* options) {
    GameObject* left = Column(card, "Left Column", false);
    GameObject* right = Column(card, "Right Column", true);
    options->textSizeSwitch = Switch(Row(left, "Text Size Row", 0, Icon::Gear, Tr("TEXT SIZE")), "Text Size Switch");
    options->textSizeSwitch->onClick.AddListener(options, &PlayerOptionsPanel::CycleTextSize);
    options->highContrastSwitch =
        Switch(Row(left, "High Contrast Row", 1, Icon::Gear, Tr("HIGH CONTRAST")), "High Contrast Switch");
    options->highContrastSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleHighContrast);
    options->reducedMotionSwitch =
        Switch(Row(left, "Reduced Motion Row", 2, Icon::Gear, Tr("REDUCED MOTION")), "Reduced Motion Switch");
    options->reducedMotionSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleReducedMotion);
    options->shakeSwitch = Switch(Row(left, "Shake Row", 3, Icon::Car, Tr("CAMERA SHAKE")), "Camera Shake Switch");
    options->shakeSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleCameraShake);
    options->autoThrottleSwitch =
        Switch(Row(right, "Auto Throttle Row", 0, Icon::Car, Tr("AUTO THROTTLE")), "Auto Throttle Switch");
    options->autoThrottleSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleAutoThrottle);
    options->steerAssistSwitch =
        Switch(Row(right, "Steering Assist Row", 1, Icon::Car, Tr("STEERING ASSIST")), "Steering Assist Switch");
    options->steerAssistSwitch->onClick.AddListener(options, &PlayerOptionsPanel::ToggleSteerAssist);
    options->pedalsSwitch = Switch(Row(right, "Pedals Row", 2, Icon::Car, Tr("PEDALS")), "Pedals Switch");
    options->pedalsSwitch->onClick.AddListener(options, &PlayerOptionsPanel::TogglePedals);
}

}  // namespace

SettingsPage BuildSettingsPage(GameObject* parent) {
    SettingsPage out;
    GameObject* page = &Widgets::MakeRect(parent, "Settings Page", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    page->SetActive(false);
    out.page = page;
    Widgets::MakeBackdrop(page, "Backdrop",
                          ShapeArt::Backdrop(ShapeArt::Hex(0x6FA8FF), ShapeArt::Hex(0x3B3FC9), {1, 1, 1, 0.3f}));
    Text* coins = BuildHeader(page, out);
    out.options = page->AddComponent<PlayerOptionsPanel>();
    GameObject* body =
        &Widgets::MakePanel(page, "Settings Body", Anchor::StretchTop, {0, -kBodyTop}, {0, kBodyH})->gameObject();
    SpanX(body, 0, 1, kMargin, kMargin);
    BuildSoundCard(page, Tab(page, body, out.options, 0, "Sound", Tr("SOUND & VIEW")), coins, out);
    BuildControlsCard(Tab(page, body, out.options, 1, "Controls", Tr("CONTROLS")), out.options);
    BuildAccessibilityCard(Tab(page, body, out.options, 2, "Accessibility", Tr("ACCESSIBILITY")), out.options);

    // Each showing fades the page in and slides the tabs and the card in from the left.
    page->AddComponent<engine::ui::CanvasGroup>();
    auto* move = page->AddComponent<MoveMe>();
    for (const auto& tab : out.options->tabs) move->button.push_back(&tab.button->gameObject());
    move->button.push_back(body);
    move->fadeType = eFadeType::fade_in;
    move->fadingDuration = 0.35f;
    return out;
}

}  // namespace game

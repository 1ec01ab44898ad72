#include "game/frontend/PlayerOptionsPanel.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/i18n/Language.h"
#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyNames.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/Languages.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/Theme.h"

namespace game {

using engine::vehicle::DriveAction;
using engine::vehicle::KeyBindings;

namespace {

// A new face colour for a button whose caption keeps its text and size.
void Recolour(const engine::Ref<engine::ui::Button>& button, ButtonColor color) {
    if (!button) return;
    if (auto* face = button->gameObject().GetComponent<engine::ui::Image>()) face->SetSprite(Theme::ButtonFace(color));
    if (engine::Transform* t = button->gameObject().transform.Find("Text"))
        if (auto* text = t->gameObject().GetComponent<engine::ui::Text>()) {
            auto style = Theme::ButtonText(color, text->style.fontSize);
            style.wrap = text->style.wrap;
            style.lineSpacing = text->style.lineSpacing;
            text->SetStyle(style);
        }
}

// A button's face colour and caption; the caption keeps its size.
void Look(const engine::Ref<engine::ui::Button>& button, ButtonColor color, engine::i18n::Message caption) {
    Recolour(button, color);
    if (!button) return;
    if (engine::Transform* t = button->gameObject().transform.Find("Text"))
        if (auto* text = t->gameObject().GetComponent<engine::ui::Text>()) text->SetText(std::move(caption));
}

void SwitchLook(const engine::Ref<engine::ui::Button>& button, bool on) {
    Look(button, on ? ButtonColor::Green : ButtonColor::Grey,
         on ? engine::i18n::TrC("switch", "ON") : engine::i18n::TrC("switch", "OFF"));
}

std::string KeyCaption(engine::Key key) {
    std::string name(engine::KeyName(key));
    if (name.empty()) return "-";
    // The cast to unsigned char is required: toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Bindings are numbered action by action, slot by slot. If kSlots were 2, binding 5 would be
// action 2, slot 1.
DriveAction ActionOf(int binding) { return static_cast<DriveAction>(binding / KeyBindings::kSlots); }
int SlotOf(int binding) { return binding % KeyBindings::kSlots; }

}  // namespace

const char* PlayerOptionsPanel::ActionCaption(DriveAction action) {
    switch (action) {
        case DriveAction::Accelerate: return N_("ACCELERATE");
        case DriveAction::Reverse: return N_("BRAKE / REVERSE");
        case DriveAction::SteerLeft: return N_("STEER LEFT");
        case DriveAction::SteerRight: return N_("STEER RIGHT");
        case DriveAction::Handbrake: return N_("HANDBRAKE");
        case DriveAction::Count: break;
    }
    return "";
}

void PlayerOptionsPanel::OnEnable() {
    SelectTab(0);
    Refresh();
}

void PlayerOptionsPanel::SelectTab(int tab) {
    if (tab < 0 || tab >= kTabs) return;
    CancelRebind();
    tab_ = tab;
    for (int i = 0; i < kTabs; ++i) {
        const bool chosen = i == tab;
        if (tabs[i].card) tabs[i].card->SetActive(chosen);
        if (tabs[i].mark) tabs[i].mark->SetActive(chosen);
        Recolour(tabs[i].button, chosen ? ButtonColor::Blue : ButtonColor::White);
    }
}

void PlayerOptionsPanel::SelectScheme(int scheme) {
    // Out-of-range numbers are ignored before the cast, so no invalid scheme reaches the stored
    // options.
    if (scheme < 0 || scheme >= kControlSchemeCount) return;
    PlayerOptions::SetScheme(static_cast<ControlScheme>(scheme));
    // Storing a scheme is not enough; this applies the stored controls, as after each key change.
    PlayerOptions::ApplyControls();
    Refresh();
}

void PlayerOptionsPanel::CycleGhost() {
    PlayerOptions::SetGhost(
        static_cast<GhostChoice>((static_cast<int>(PlayerOptions::Ghost()) + 1) % kGhostChoiceCount));
    Refresh();
}

void PlayerOptionsPanel::CycleGraphics() {
    PlayerOptions::SetGraphics(
        static_cast<GraphicsQuality>((static_cast<int>(PlayerOptions::Graphics()) + 1) % kGraphicsQualityCount));
    Refresh();
}

void PlayerOptionsPanel::ToggleCameraShake() {
    PlayerOptions::SetCameraShake(!PlayerOptions::CameraShake());
    Refresh();
}

void PlayerOptionsPanel::ToggleFullScreen() {
    PlayerOptions::ChooseFullScreen(!PlayerOptions::FullScreen());
    Refresh();
}

void PlayerOptionsPanel::ToggleReducedMotion() {
    PlayerOptions::SetReducedMotion(!PlayerOptions::ReducedMotion());
    Refresh();
}

void PlayerOptionsPanel::ToggleAutoThrottle() {
    PlayerOptions::SetAutoThrottle(!PlayerOptions::AutoThrottle());
    PlayerOptions::ApplyControls();
    Refresh();
}

void PlayerOptionsPanel::ToggleHighContrast() {
    PlayerOptions::SetHighContrast(!PlayerOptions::HighContrast());
    Refresh();
}

void PlayerOptionsPanel::ToggleSteerAssist() {
    PlayerOptions::SetSteerAssist(!PlayerOptions::SteerAssist());
    Refresh();
}

void PlayerOptionsPanel::TogglePedals() {
    PlayerOptions::SetPedalToggle(!PlayerOptions::PedalToggle());
    Refresh();
}

void PlayerOptionsPanel::CycleTextSize() {
    const auto& sizes = PlayerOptions::kTextSizes;
    const auto at = std::find(std::begin(sizes), std::end(sizes), PlayerOptions::TextSize());
    PlayerOptions::SetTextSize(at == std::end(sizes) || at + 1 == std::end(sizes) ? sizes[0] : *(at + 1));
    Refresh();
}

void PlayerOptionsPanel::ToggleConsent() {
    PrivacyPolicy::ChangeConsent(!PrivacyPolicy::ConsentGiven());
    Refresh();
}

void PlayerOptionsPanel::BeginRebind(int binding) {
    if (binding < 0 || binding >= kBindings) return;
    awaiting_ = binding;
    // Pressing another key button while one waits only moves the wait; the hold already taken is
    // kept, and CancelRebind releases it.
    if (!backHold_) backHold_.emplace(world());
    Refresh();
}

void PlayerOptionsPanel::CancelRebind() {
    if (awaiting_ < 0) return;
    awaiting_ = -1;
    backHold_.reset();
    Refresh();
}

void PlayerOptionsPanel::ResetKeys() {
    // Ends a pending wait first, so the next key press cannot overwrite a binding just reset.
    CancelRebind();
    PlayerOptions::ResetBindings();
    PlayerOptions::ApplyControls();
    Refresh();
}

void PlayerOptionsPanel::Bind(engine::Key key) {
    // Needs a waiting binding: `awaiting_` picks the action and slot, so CancelRebind, which sets
    // it to -1, must come last. That call also redraws the panel.
    PlayerOptions::SetBinding(ActionOf(awaiting_), SlotOf(awaiting_), key);
    PlayerOptions::ApplyControls();
    CancelRebind();
}

void PlayerOptionsPanel::Update() {
    const engine::Input& in = world().input;
    if (awaiting_ < 0) {
        const bool back = in.GetKey(engine::Key::LeftShift) || in.GetKey(engine::Key::RightShift);
        if (in.GetKeyDown(engine::Key::Tab)) SelectTab((tab_ + (back ? kTabs - 1 : 1)) % kTabs);
        else if (in.GetPadButtonDown(engine::PadButton::RightShoulder)) SelectTab((tab_ + 1) % kTabs);
        else if (in.GetPadButtonDown(engine::PadButton::LeftShoulder)) SelectTab((tab_ + kTabs - 1) % kTabs);
        return;
    }
    if (in.GetKeyDown(engine::Key::Escape)) {
        CancelRebind();
        return;
    }
    if (in.GetKeyDown(engine::Key::Backspace)) {
        Bind(engine::Key::Unknown);
        return;
    }
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
        if (in.GetKeyDown(static_cast<engine::Key>(k))) {
            Bind(static_cast<engine::Key>(k));
            return;
        }
}

void PlayerOptionsPanel::NextLanguage() {
    const std::vector<std::string> codes = Languages::Codes();
    const auto at = std::find(codes.begin(), codes.end(), engine::i18n::Language::Current());
    const size_t next = at == codes.end() ? 0 : (size_t(at - codes.begin()) + 1) % codes.size();
    Languages::Choose(codes[next]);
    Refresh();
}

void PlayerOptionsPanel::Refresh() {
    SwitchLook(musicSwitch, SoundManager::SetMusic() != 0);
    SwitchLook(soundSwitch, SoundManager::SetSound() != 0);
    SwitchLook(shakeSwitch, PlayerOptions::CameraShake());
    SwitchLook(fullScreenSwitch, PlayerOptions::FullScreen());
    SwitchLook(reducedMotionSwitch, PlayerOptions::ReducedMotion());
    SwitchLook(autoThrottleSwitch, PlayerOptions::AutoThrottle());
    SwitchLook(highContrastSwitch, PlayerOptions::HighContrast());
    SwitchLook(steerAssistSwitch, PlayerOptions::SteerAssist());
    SwitchLook(consentSwitch, PrivacyPolicy::ConsentGiven());
    const int textSize = PlayerOptions::TextSize();
    Look(textSizeSwitch, textSize == PlayerOptions::kTextSizes[0] ? ButtonColor::Green : ButtonColor::Blue,
         engine::i18n::Tr("{percent}%").Arg("percent", textSize));
    const bool tap = PlayerOptions::PedalToggle();
    Look(pedalsSwitch, tap ? ButtonColor::Blue : ButtonColor::Green,
         tap ? engine::i18n::TrC("pedals", "TAP") : engine::i18n::TrC("pedals", "HOLD"));
    static constexpr const char* kGhostCaptions[kGhostChoiceCount] = {N_("OFF"), N_("CAR"), N_("BEST")};
    const GhostChoice ghost = PlayerOptions::Ghost();
    Look(ghostSwitch, ghost == GhostChoice::Off ? ButtonColor::Grey : ButtonColor::Green,
         engine::i18n::TrDynamic(kGhostCaptions[static_cast<int>(ghost)]));
    const GraphicsQuality graphics = PlayerOptions::Graphics();
    Look(graphicsSwitch, graphics == GraphicsQuality::Auto ? ButtonColor::Green : ButtonColor::Blue,
         engine::i18n::TrDynamic(GraphicsCaption(graphics)));
    static constexpr const char* kSchemeCaptions[kControlSchemeCount] = {N_("KEYBOARD"), N_("GAMEPAD"),
                                                                         N_("TOUCH BUTTONS"), N_("TOUCH WHEEL")};
    const int scheme = static_cast<int>(PlayerOptions::Scheme());
    for (int i = 0; i < kControlSchemeCount; ++i)
        Look(schemeButtons[i], i == scheme ? ButtonColor::Blue : ButtonColor::White,
             engine::i18n::TrDynamic(kSchemeCaptions[i]));
    const KeyBindings keys = PlayerOptions::Bindings();
    for (int b = 0; b < kBindings; ++b)
        Look(keyButtons[b], b == awaiting_ ? ButtonColor::Yellow : ButtonColor::White,
             b == awaiting_ ? "?" : KeyCaption(keys.Get(ActionOf(b), SlotOf(b))));
    Look(languageButton, ButtonColor::Blue, std::string(Languages::NativeName(engine::i18n::Language::Current())));
    if (prompt) {
        using engine::i18n::Tr;
        prompt->SetText(awaiting_ < 0
                            ? Tr("Click a key to change it")
                            : Tr("Press a key for {action}  (Esc cancels, Backspace clears)")
                                  .Arg("action", engine::i18n::TrDynamic(ActionCaption(ActionOf(awaiting_)))));
    }
}

}  // namespace game

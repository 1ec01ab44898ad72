#include "game/frontend/PlayerOptions.h"

#include "engine/core/KeyNames.h"
#include "engine/core/Log.h"
#include "engine/i18n/Message.h"
#include "engine/platform/TouchOnly.h"
#include "engine/render/DisplayMode.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ControlSettings.h"

namespace game {

using engine::vehicle::DriveAction;
using engine::vehicle::KeyBindings;
using Prefs = engine::store::Prefs;

namespace {

// 0 or 1 under `key`; anything else reads as `def`.
bool ReadSwitch(std::string_view key, bool def) {
    if (!Prefs::HasKey(key)) return def;
    const int v = Prefs::GetInt(key, def ? 1 : 0);
    if (v == 0 || v == 1) return v == 1;
    engine::log::Get("Store").warn("option {} holds {}; using {}", key, v, def ? 1 : 0);
    return def;
}

}  // namespace

std::string_view PlayerOptions::ActionName(DriveAction action) {
    switch (action) {
        case DriveAction::Accelerate: return "Accelerate";
        case DriveAction::Reverse: return "Reverse";
        case DriveAction::SteerLeft: return "SteerLeft";
        case DriveAction::SteerRight: return "SteerRight";
        case DriveAction::Handbrake: return "Handbrake";
        case DriveAction::Count: break;
    }
    return "";
}

std::string PlayerOptions::BindingKey(DriveAction action, int slot) {
    return "optKey." + std::string(ActionName(action)) + "." + std::to_string(slot);
}

ControlScheme PlayerOptions::Scheme() {
    // A phone drives with its screen until the player picks otherwise.
    if (!Prefs::HasKey(controlSchemeKey))
        return engine::platform::TouchOnly() ? ControlScheme::TouchButtons : ControlScheme::Keyboard;
    const int v = Prefs::GetInt(controlSchemeKey);
    if (v >= 0 && v < kControlSchemeCount) return static_cast<ControlScheme>(v);
    engine::log::Get("Store").warn("option {} holds {}; using the keyboard", controlSchemeKey, v);
    return ControlScheme::Keyboard;
}

void PlayerOptions::SetScheme(ControlScheme scheme) { Prefs::SetInt(controlSchemeKey, static_cast<int>(scheme)); }

bool PlayerOptions::CameraShake() { return ReadSwitch(cameraShakeKey, true); }
void PlayerOptions::SetCameraShake(bool on) { Prefs::SetInt(cameraShakeKey, on ? 1 : 0); }
bool PlayerOptions::FullScreen() { return ReadSwitch(fullScreenKey, false); }
void PlayerOptions::SetFullScreen(bool on) { Prefs::SetInt(fullScreenKey, on ? 1 : 0); }

GhostChoice PlayerOptions::Ghost() {
    if (!Prefs::HasKey(ghostKey)) return GhostChoice::SameCar;
    const int v = Prefs::GetInt(ghostKey, 1);
    if (v >= 0 && v < kGhostChoiceCount) return static_cast<GhostChoice>(v);
    engine::log::Get("Store").warn("option {} holds {}; using 1", ghostKey, v);
    return GhostChoice::SameCar;
}
void PlayerOptions::SetGhost(GhostChoice choice) { Prefs::SetInt(ghostKey, static_cast<int>(choice)); }

namespace {
int graphicsChanges = 0;
}  // namespace

GraphicsProfile ProfileOf(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::High: return {.adaptiveScale = false, .renderScale = 1, .shadowMapSize = 1024};
        case GraphicsQuality::Medium:
            return {.adaptiveScale = false, .renderScale = 0.75f, .shadowMapSize = 512, .detailDistance = 0.7f};
        case GraphicsQuality::Low:
            return {.adaptiveScale = false, .renderScale = 0.5f, .shadowMapSize = 256, .detailDistance = 0.45f};
        case GraphicsQuality::Auto: break;
    }
    return {};
}

const char* GraphicsCaption(GraphicsQuality quality) {
    static constexpr const char* kCaptions[kGraphicsQualityCount] = {N_("AUTO"), N_("HIGH"), N_("MEDIUM"), N_("LOW")};
    return kCaptions[static_cast<int>(quality)];
}

GraphicsQuality PlayerOptions::Graphics() {
    if (!Prefs::HasKey(graphicsKey)) return GraphicsQuality::Auto;
    const int v = Prefs::GetInt(graphicsKey);
    if (v >= 0 && v < kGraphicsQualityCount) return static_cast<GraphicsQuality>(v);
    engine::log::Get("Store").warn("option {} holds {}; using Auto", graphicsKey, v);
    return GraphicsQuality::Auto;
}
void PlayerOptions::SetGraphics(GraphicsQuality quality) {
    Prefs::SetInt(graphicsKey, static_cast<int>(quality));
    ++graphicsChanges;
}
int PlayerOptions::GraphicsChanges() { return graphicsChanges; }

KeyBindings PlayerOptions::Bindings() {
    KeyBindings b = KeyBindings::Defaults();
    for (size_t a = 0; a < KeyBindings::kActions; ++a)
        for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
            const std::string key = BindingKey(static_cast<DriveAction>(a), slot);
            if (!Prefs::HasKey(key)) continue;
            const std::string name = Prefs::GetString(key);
            const engine::Key k = engine::KeyFromName(name);
            if (k == engine::Key::Unknown && !name.empty()) {
                engine::log::Get("Store").warn("option {} names no key ('{}'); keeping the default", key, name);
                continue;
            }
            b.keys[a][static_cast<size_t>(slot)] = k;
        }
    // Stored keys are written together, but a store edited by hand could bind one key twice: the
    // earlier action keeps it.
    KeyBindings clean;
    for (size_t a = KeyBindings::kActions; a-- > 0;)
        for (int slot = KeyBindings::kSlots; slot-- > 0;)
            clean.Bind(static_cast<DriveAction>(a), slot, b.keys[a][static_cast<size_t>(slot)]);
    return clean;
}

void PlayerOptions::SetBinding(DriveAction action, int slot, engine::Key key) {
    KeyBindings b = Bindings();
    if (!b.Bind(action, slot, key)) return;
    for (size_t a = 0; a < KeyBindings::kActions; ++a)
        for (int s = 0; s < KeyBindings::kSlots; ++s)
            Prefs::SetString(BindingKey(static_cast<DriveAction>(a), s),
                             engine::KeyName(b.keys[a][static_cast<size_t>(s)]));
}

void PlayerOptions::ResetBindings() {
    const KeyBindings d = KeyBindings::Defaults();
    for (size_t a = 0; a < KeyBindings::kActions; ++a)
        for (int s = 0; s < KeyBindings::kSlots; ++s)
            Prefs::SetString(BindingKey(static_cast<DriveAction>(a), s),
                             engine::KeyName(d.keys[a][static_cast<size_t>(s)]));
}

void PlayerOptions::ApplyControls(engine::vehicle::ControlSettings& settings) {
    using CS = engine::vehicle::ControlSettings;
    switch (Scheme()) {
        case ControlScheme::Keyboard: settings.controlType = CS::kKeyboard; break;
        case ControlScheme::Gamepad: settings.controlType = CS::kGamepad; break;
        case ControlScheme::TouchButtons:
            settings.controlType = CS::kMobile;
            settings.selectedToolbarIndex = 0;
            break;
        case ControlScheme::TouchWheel:
            settings.controlType = CS::kMobile;
            settings.selectedToolbarIndex = CS::kToolbarWheel;
            break;
    }
    settings.keys = Bindings();
    settings.autoThrottle = AutoThrottle();
    settings.pedalToggle = PedalToggle();
    settings.steerAssist = SteerAssist();
}

bool PlayerOptions::AutoThrottle() { return ReadSwitch(autoThrottleKey, false); }
void PlayerOptions::SetAutoThrottle(bool on) { Prefs::SetInt(autoThrottleKey, on ? 1 : 0); }

bool PlayerOptions::PedalToggle() { return ReadSwitch(pedalToggleKey, false); }
void PlayerOptions::SetPedalToggle(bool on) {
    Prefs::SetInt(pedalToggleKey, on ? 1 : 0);
    engine::vehicle::ControlSettings::Shared().pedalToggle = on;
}
bool PlayerOptions::SteerAssist() { return ReadSwitch(steerAssistKey, false); }
void PlayerOptions::SetSteerAssist(bool on) {
    Prefs::SetInt(steerAssistKey, on ? 1 : 0);
    engine::vehicle::ControlSettings::Shared().steerAssist = on;
}

bool PlayerOptions::ReducedMotion() { return ReadSwitch(reducedMotionKey, false); }
void PlayerOptions::SetReducedMotion(bool on) {
    Prefs::SetInt(reducedMotionKey, on ? 1 : 0);
    ApplyMotion();
}
void PlayerOptions::ApplyMotion() { engine::tween::TweenSystem::SetReducedMotion(ReducedMotion()); }
namespace {
int highContrastChanges = 0;
}  // namespace

bool PlayerOptions::HighContrast() { return ReadSwitch(highContrastKey, false); }
void PlayerOptions::SetHighContrast(bool on) {
    Prefs::SetInt(highContrastKey, on ? 1 : 0);
    ++highContrastChanges;
}
int PlayerOptions::HighContrastChanges() { return highContrastChanges; }

bool PlayerOptions::ShakesCamera() { return CameraShake() && !ReducedMotion(); }

int PlayerOptions::TextSize() {
    if (!Prefs::HasKey(textSizeKey)) return 100;
    const int v = Prefs::GetInt(textSizeKey, 100);
    for (const int size : kTextSizes)
        if (v == size) return v;
    engine::log::Get("Store").warn("option {} holds {}; using 100", textSizeKey, v);
    return 100;
}
void PlayerOptions::SetTextSize(int percent) {
    bool known = false;
    for (const int size : kTextSizes) known = known || percent == size;
    if (!known) {
        engine::log::Get("Store").warn("no text size {}; keeping {}", percent, TextSize());
        return;
    }
    Prefs::SetInt(textSizeKey, percent);
    ApplyTextSize();
}
void PlayerOptions::ApplyTextSize() { engine::ui::Text::SetSizeScale(float(TextSize()) / 100); }

void PlayerOptions::ApplyControls() { ApplyControls(engine::vehicle::ControlSettings::Shared()); }

void PlayerOptions::ChooseFullScreen(bool on) {
    SetFullScreen(on);
    engine::render::DisplayMode::RequestFullScreen(on);
}

}  // namespace game

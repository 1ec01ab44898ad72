#pragma once
// The player's own choices beyond sound: how the car is driven (keyboard, gamepad, touch buttons or
// a touch wheel) and with which keys, whether the camera may shake, and full screen. Stored under
// keys of their own ("opt..."), so the progress and sound keys are never touched. A stored value
// that makes no sense reads as the default (and is logged); it is replaced on the next change.
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/vehicle/KeyBindings.h"

namespace engine::vehicle {
struct ControlSettings;
}

namespace game {

enum class ControlScheme { Keyboard = 0, Gamepad = 1, TouchButtons = 2, TouchWheel = 3 };
inline constexpr int kControlSchemeCount = 4;
// Which best run drives beside the player as a ghost: none, the best with the car being driven, or
// the best of the level with any car.
enum class GhostChoice { Off = 0, SameCar = 1, BestOfAll = 2 };
inline constexpr int kGhostChoiceCount = 3;
// How the 3D scene is drawn: Auto adapts its resolution to hold the display's rate; the fixed ones
// also pick the shadow map's size and how near the scenery switches to its lighter versions.
enum class GraphicsQuality { Auto = 0, High = 1, Medium = 2, Low = 3 };
inline constexpr int kGraphicsQualityCount = 4;

struct GraphicsProfile {
    bool adaptiveScale = true;  // the resolution follows the frame time (between the floor and 1)
    float renderScale = 1;      // fixed share of the window's resolution, when not adaptive
    float scaleFloor = 0.5f;    // the adaptive scale's lowest
    int shadowMapSize = 1024;
    float detailDistance = 1;  // times the scenery's own switch distances
};
GraphicsProfile ProfileOf(GraphicsQuality quality);
const char* GraphicsCaption(GraphicsQuality quality);  // "AUTO", "HIGH", ...

class PlayerOptions {
public:
    static constexpr std::string_view controlSchemeKey = "optControlScheme";
    static constexpr std::string_view cameraShakeKey = "optCameraShake";
    static constexpr std::string_view fullScreenKey = "optFullScreen";
    // Automatic throttle (0 or 1; absent: 0): the car drives on by itself, the player steers and brakes.
    static constexpr std::string_view autoThrottleKey = "optAutoThrottle";
    // Reduced motion (0 or 1; absent: 0): pages and popups appear and go without sliding, swinging or
    // bouncing, and the camera never shakes.
    // Pedals (0: a pedal drives while held; 1: a press latches it until the next press or the other
    // pedal; absent: 0).
    static constexpr std::string_view pedalToggleKey = "optPedalToggle";
    // Steering assist at low speed (0 or 1; absent: 0): with no steering given, the car is steered back
    // toward the middle of the deck and along it.
    static constexpr std::string_view steerAssistKey = "optSteerAssist";
    static constexpr std::string_view reducedMotionKey = "optReducedMotion";
    // High contrast (0 or 1; absent: 0): the level's HUD draws its figures on solid dark plates in
    // bright text with thicker outlines, readable over a bright sky as over a dark scene.
    static constexpr std::string_view highContrastKey = "optHighContrast";
    // Text size in percent (100, 125 or 150; absent or anything else: 100): every text a player sees.
    static constexpr std::string_view textSizeKey = "optTextSize";
    static constexpr int kTextSizes[] = {100, 125, 150};
    static constexpr std::string_view ghostKey = "optGhost";
    static constexpr std::string_view graphicsKey = "optGraphics";
    // One string key per action and slot: "optKey.Accelerate.0" holds a key name ("W"); "" is no key.
    static std::string BindingKey(engine::vehicle::DriveAction action, int slot);
    static std::string_view ActionName(engine::vehicle::DriveAction action);

    static ControlScheme Scheme();  // absent: Keyboard, or TouchButtons on a touch screen alone
    static void SetScheme(ControlScheme scheme);
    // The comfort switch: false keeps the camera steady. Absent: true.
    static bool CameraShake();
    static void SetCameraShake(bool on);
    // Absent: false. The window opens this way unless the command line says otherwise.
    static bool FullScreen();
    static bool AutoThrottle();
    static void SetAutoThrottle(bool on);
    // These two store the choice and hand it to the shared driving settings at once.
    static bool PedalToggle();
    static void SetPedalToggle(bool on);
    static bool SteerAssist();
    static void SetSteerAssist(bool on);
    static bool ReducedMotion();
    // Stores the choice and hands it to the tweens at once; ApplyMotion() does the latter at start-up.
    static void SetReducedMotion(bool on);
    static void ApplyMotion();
    static bool HighContrast();
    // Stores the choice; a HUD on screen takes it on its next frame (it watches HighContrastChanges()).
    static void SetHighContrast(bool on);
    static int HighContrastChanges();
    static int TextSize();
    // Stores the size (one of kTextSizes; any other is not stored) and applies it at once: every page
    // draws its texts at the new size on the next frame. ApplyTextSize() does the latter at start-up.
    static void SetTextSize(int percent);
    static void ApplyTextSize();
    // Whether landings and crashes may shake the chase view: the comfort switch, unless motion is reduced.
    static bool ShakesCamera();
    static void SetFullScreen(bool on);
    // Stores the choice and asks the window for it now.
    static void ChooseFullScreen(bool on);
    // Absent: SameCar.
    static GhostChoice Ghost();
    static void SetGhost(GhostChoice choice);
    // Absent: Auto. Each change counts up GraphicsChanges(), which the frame loop watches.
    static GraphicsQuality Graphics();
    static void SetGraphics(GraphicsQuality quality);
    static int GraphicsChanges();

    // The stored keys over the defaults.
    static engine::vehicle::KeyBindings Bindings();
    // Binds and stores; a key taken from another action is stored there too.
    static void SetBinding(engine::vehicle::DriveAction action, int slot, engine::Key key);
    static void ResetBindings();

    // Scheme and keys into the shared driving settings the car reads: at start-up (before the command
    // line's --controls) and after every change on the settings page.
    static void ApplyControls(engine::vehicle::ControlSettings& settings);
    static void ApplyControls();
};

}  // namespace game

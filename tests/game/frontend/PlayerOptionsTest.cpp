// The player's options in the store: their defaults, what they set in the driving settings, keys
// rebound and read back, nonsense in the store read as the default, and only keys of their own.
#include "game/frontend/PlayerOptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <utility>

#include "engine/render/DisplayMode.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ControlSettings.h"
#include "support/WorldFixture.h"

namespace {

using engine::Key;
using engine::store::PreferenceStore;
using engine::store::Prefs;
using engine::vehicle::ControlSettings;
using engine::vehicle::DriveAction;
using game::ControlScheme;
using game::PlayerOptions;

class PlayerOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory()); }
    void TearDown() override { PreferenceStore::SetCurrent(nullptr); }
};

TEST_F(PlayerOptionsTest, AbsentOptionsReadAsKeyboardShakeOnWindowedAndTheDefaultKeys) {
    EXPECT_EQ(PlayerOptions::Scheme(), ControlScheme::Keyboard);
    EXPECT_TRUE(PlayerOptions::CameraShake());
    EXPECT_FALSE(PlayerOptions::FullScreen());
    EXPECT_EQ(PlayerOptions::Bindings().keys, engine::vehicle::KeyBindings::Defaults().keys);
}

struct SchemeCase {
    ControlScheme scheme;
    int controlType;
    bool wheel;
};
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << static_cast<int>(c.scheme); }

class PlayerOptionsSchemeTest : public PlayerOptionsTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(PlayerOptionsSchemeTest, TheSchemeSetsTheDrivingSettings) {
    const SchemeCase& c = GetParam();
    PlayerOptions::SetScheme(c.scheme);
    EXPECT_EQ(PlayerOptions::Scheme(), c.scheme);
    ControlSettings settings;
    settings.selectedToolbarIndex = 1;
    PlayerOptions::ApplyControls(settings);
    EXPECT_EQ(settings.controlType, c.controlType);
    EXPECT_EQ(settings.TouchWheel(), c.wheel);
}

INSTANTIATE_TEST_SUITE_P(Schemes, PlayerOptionsSchemeTest,
                         testing::Values(SchemeCase{ControlScheme::Keyboard, ControlSettings::kKeyboard, false},
                                         SchemeCase{ControlScheme::Gamepad, ControlSettings::kGamepad, false},
                                         SchemeCase{ControlScheme::TouchButtons, ControlSettings::kMobile, false},
                                         SchemeCase{ControlScheme::TouchWheel, ControlSettings::kMobile, true}));

TEST_F(PlayerOptionsTest, SwitchesAndSchemeAreStoredUnderTheirOwnKeysOnly) {
    Prefs::SetString("vehicleUnlocked", "1000000000");
    Prefs::SetInt("totalCoins", 250);
    PlayerOptions::SetScheme(ControlScheme::TouchWheel);
    PlayerOptions::SetCameraShake(false);
    PlayerOptions::SetFullScreen(true);
    PlayerOptions::SetBinding(DriveAction::Accelerate, 0, Key::I);
    EXPECT_EQ(Prefs::GetInt("optControlScheme"), 3);
    EXPECT_EQ(Prefs::GetInt("optCameraShake"), 0);
    EXPECT_EQ(Prefs::GetInt("optFullScreen"), 1);
    EXPECT_EQ(Prefs::GetString("optKey.Accelerate.0"), "I");
    EXPECT_FALSE(PlayerOptions::CameraShake());
    EXPECT_TRUE(PlayerOptions::FullScreen());
    // The progress and sound keys are as they were, and none of the others appeared.
    EXPECT_EQ(Prefs::GetString("vehicleUnlocked"), "1000000000");
    EXPECT_EQ(Prefs::GetInt("totalCoins"), 250);
    for (const char* key : {"music", "sound", "levelUnlocked", "firstTime", "ratedone", "sharedone"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

TEST_F(PlayerOptionsTest, ReboundKeysReadBackAndATakenKeyIsStoredWhereItWasTaken) {
    PlayerOptions::SetBinding(DriveAction::Handbrake, 0, Key::S);
    auto b = PlayerOptions::Bindings();
    EXPECT_EQ(b.Get(DriveAction::Handbrake, 0), Key::S);
    EXPECT_EQ(b.Get(DriveAction::Reverse, 0), Key::Unknown);
    EXPECT_EQ(Prefs::GetString("optKey.Reverse.0"), "");
    EXPECT_EQ(Prefs::GetString("optKey.Reverse.1"), "Down");

    ControlSettings settings;
    PlayerOptions::ApplyControls(settings);
    EXPECT_EQ(settings.keys.Get(DriveAction::Handbrake, 0), Key::S);

    PlayerOptions::ResetBindings();
    EXPECT_EQ(PlayerOptions::Bindings().keys, engine::vehicle::KeyBindings::Defaults().keys);
}

TEST_F(PlayerOptionsTest, NonsenseInTheStoreReadsAsTheDefaultAndIsLogged) {
    testing_support::LogCapture log;
    Prefs::SetInt("optControlScheme", 9);
    Prefs::SetInt("optCameraShake", 7);
    Prefs::SetInt("optFullScreen", -1);
    Prefs::SetString("optKey.SteerLeft.0", "Joystick");
    // Edited by hand: two actions on one key; the earlier one keeps it.
    Prefs::SetString("optKey.Handbrake.0", "W");
    EXPECT_EQ(PlayerOptions::Scheme(), ControlScheme::Keyboard);
    EXPECT_TRUE(PlayerOptions::CameraShake());
    EXPECT_FALSE(PlayerOptions::FullScreen());
    const auto b = PlayerOptions::Bindings();
    EXPECT_EQ(b.Get(DriveAction::SteerLeft, 0), Key::A);
    EXPECT_EQ(b.Get(DriveAction::Accelerate, 0), Key::W);
    EXPECT_EQ(b.Get(DriveAction::Handbrake, 0), Key::Unknown);
    EXPECT_GE(log.CountAtLeast(spdlog::level::warn), 4u);
    EXPECT_TRUE(log.Contains("Joystick"));
}

TEST_F(PlayerOptionsTest, ChoosingFullScreenStoresItAndAsksTheWindow) {
    engine::render::DisplayMode::TakeRequest();
    PlayerOptions::ChooseFullScreen(true);
    EXPECT_TRUE(PlayerOptions::FullScreen());
    EXPECT_EQ(engine::render::DisplayMode::TakeRequest(), std::optional<bool>(true));
    PlayerOptions::ChooseFullScreen(false);
    EXPECT_FALSE(PlayerOptions::FullScreen());
    EXPECT_EQ(engine::render::DisplayMode::TakeRequest(), std::optional<bool>(false));
}

}  // namespace

namespace {

// Automatic throttle is off unless stored, and the stored switch reaches the driving settings.
TEST_F(PlayerOptionsTest, AutomaticThrottleIsStoredAndReachesTheDrivingSettings) {
    ControlSettings settings;
    EXPECT_FALSE(PlayerOptions::AutoThrottle());
    PlayerOptions::ApplyControls(settings);
    EXPECT_FALSE(settings.autoThrottle);
    PlayerOptions::SetAutoThrottle(true);
    EXPECT_EQ(Prefs::GetInt(PlayerOptions::autoThrottleKey), 1);
    PlayerOptions::ApplyControls(settings);
    EXPECT_TRUE(settings.autoThrottle);
    Prefs::SetInt(PlayerOptions::autoThrottleKey, 7);  // nonsense reads as the default
    EXPECT_FALSE(PlayerOptions::AutoThrottle());
}

// The two driving assists: off unless stored, a change reaches the shared driving settings at once,
// ApplyControls carries the stored choice into other settings, and nonsense reads as off.
struct AssistCase {
    std::string_view key;
    bool (*get)();
    void (*set)(bool);
    bool ControlSettings::*field;
};

TEST_F(PlayerOptionsTest, TheDrivingAssistsAreStoredAndTakeEffectAtOnce) {
    const AssistCase cases[] = {
        {PlayerOptions::pedalToggleKey, &PlayerOptions::PedalToggle, &PlayerOptions::SetPedalToggle,
         &ControlSettings::pedalToggle},
        {PlayerOptions::steerAssistKey, &PlayerOptions::SteerAssist, &PlayerOptions::SetSteerAssist,
         &ControlSettings::steerAssist},
    };
    const ControlSettings saved = ControlSettings::Shared();
    for (const AssistCase& c : cases) {
        SCOPED_TRACE(c.key);
        ControlSettings settings;
        settings.*c.field = true;
        EXPECT_FALSE(c.get());
        PlayerOptions::ApplyControls(settings);
        EXPECT_FALSE(settings.*c.field);

        c.set(true);
        EXPECT_EQ(Prefs::GetInt(c.key), 1);
        EXPECT_TRUE(ControlSettings::Shared().*c.field);
        PlayerOptions::ApplyControls(settings);
        EXPECT_TRUE(settings.*c.field);
        c.set(false);
        EXPECT_EQ(Prefs::GetInt(c.key), 0);
        EXPECT_FALSE(ControlSettings::Shared().*c.field);

        Prefs::SetInt(c.key, 3);
        EXPECT_FALSE(c.get());
    }
    ControlSettings::Shared() = saved;
}

// High contrast is off unless stored; each change is counted so a HUD on screen can follow it.
TEST_F(PlayerOptionsTest, HighContrastIsStoredAndEachChangeIsCounted) {
    EXPECT_FALSE(PlayerOptions::HighContrast());
    const int before = PlayerOptions::HighContrastChanges();
    PlayerOptions::SetHighContrast(true);
    EXPECT_TRUE(PlayerOptions::HighContrast());
    EXPECT_EQ(Prefs::GetInt(PlayerOptions::highContrastKey), 1);
    EXPECT_EQ(PlayerOptions::HighContrastChanges(), before + 1);
    PlayerOptions::SetHighContrast(false);
    EXPECT_FALSE(PlayerOptions::HighContrast());
    EXPECT_EQ(PlayerOptions::HighContrastChanges(), before + 2);
    Prefs::SetInt(PlayerOptions::highContrastKey, 3);  // nonsense reads as the default
    EXPECT_FALSE(PlayerOptions::HighContrast());
}

}  // namespace

namespace {

// The text size reads 100, 125 or 150 from the store and anything else as 100; setting it reaches
// every label at once.
TEST_F(PlayerOptionsTest, TheTextSizeReadsItsThreeValuesAndAnythingElseAsOneHundred) {
    EXPECT_EQ(PlayerOptions::TextSize(), 100);  // absent
    const std::pair<int, int> stored[] = {{100, 100}, {125, 125}, {150, 150}, {0, 100},   {-125, 100},
                                          {99, 100},  {124, 100}, {151, 100}, {200, 100}, {12500, 100}};
    for (const auto& [value, reads] : stored) {
        Prefs::SetInt(PlayerOptions::textSizeKey, value);
        EXPECT_EQ(PlayerOptions::TextSize(), reads) << value;
    }
    Prefs::SetString(PlayerOptions::textSizeKey, "large");
    EXPECT_EQ(PlayerOptions::TextSize(), 100);
}

TEST_F(PlayerOptionsTest, SettingTheTextSizeStoresItAndAppliesItAtOnce) {
    PlayerOptions::SetTextSize(150);
    EXPECT_EQ(Prefs::GetInt(PlayerOptions::textSizeKey), 150);
    EXPECT_FLOAT_EQ(engine::ui::Text::SizeScale(), 1.5f);
    PlayerOptions::SetTextSize(130);  // not one of the sizes: nothing changes
    EXPECT_EQ(Prefs::GetInt(PlayerOptions::textSizeKey), 150);
    EXPECT_FLOAT_EQ(engine::ui::Text::SizeScale(), 1.5f);
    PlayerOptions::SetTextSize(125);
    EXPECT_FLOAT_EQ(engine::ui::Text::SizeScale(), 1.25f);
    // At start-up the stored size is applied.
    engine::ui::Text::SetSizeScale(1);
    PlayerOptions::ApplyTextSize();
    EXPECT_FLOAT_EQ(engine::ui::Text::SizeScale(), 1.25f);
    PlayerOptions::SetTextSize(100);
    EXPECT_FLOAT_EQ(engine::ui::Text::SizeScale(), 1);
}

}  // namespace

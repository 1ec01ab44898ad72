// The driving keys: the defaults, a rebound key taken from the action that had it, and the player's
// controls reading the keys bound now; the on-screen wheel steering in proportion.
#include "engine/vehicle/KeyBindings.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/PlayerControls.h"

namespace {

using engine::Key;
using engine::vehicle::CarInput;
using engine::vehicle::ControlSettings;
using engine::vehicle::DriveAction;
using engine::vehicle::KeyBindings;
using engine::vehicle::PlayerControls;

// Tests the key binding table and the two PlayerControls readers that turn keys and the on-screen
// wheel into a CarInput. Holding queues a key press, steps the world so the queued event takes
// effect, and reads the controls while the key is down. It then queues the release and steps
// again, so the next call starts with that key up. The table is passed in on each read, which is
// how a rebind made between two calls shows in the second one.
CarInput Holding(engine::World& world, Key key, const KeyBindings& keys) {
    world.input.QueueKey(key, true);
    world.Step(0.01);
    const CarInput c = PlayerControls::FromKeyboard(world, keys);
    world.input.QueueKey(key, false);
    world.Step(0.01);
    return c;
}

TEST(KeyBindings, DefaultsAreLettersAndArrows) {
    const KeyBindings d = KeyBindings::Defaults();
    struct Case {
        DriveAction action;
        Key first, second;
    };
    // Handbrake has one default key, so its second slot is expected to read as Unknown, the value
    // that marks an empty slot.
    for (const Case c :
         {Case{DriveAction::Accelerate, Key::W, Key::Up}, Case{DriveAction::Reverse, Key::S, Key::Down},
          Case{DriveAction::SteerLeft, Key::A, Key::Left}, Case{DriveAction::SteerRight, Key::D, Key::Right},
          Case{DriveAction::Handbrake, Key::Space, Key::Unknown}}) {
        EXPECT_EQ(d.Get(c.action, 0), c.first);
        EXPECT_EQ(d.Get(c.action, 1), c.second);
    }
    // Slot 2 is one past the last slot and Count is not an action. Both read as Unknown, so a
    // caller can't tell a bad index from an empty slot.
    EXPECT_EQ(d.Get(DriveAction::Accelerate, 2), Key::Unknown);
    EXPECT_EQ(d.Get(DriveAction::Count, 0), Key::Unknown);
}

TEST(KeyBindings, BindingAKeyTakesItFromTheActionThatHadIt) {
    KeyBindings b = KeyBindings::Defaults();
    // S starts in Reverse's first slot. After the move that slot is empty and Down stays in the
    // second: the remaining key is not shifted up.
    ASSERT_TRUE(b.Bind(DriveAction::Handbrake, 1, Key::S));
    EXPECT_EQ(b.Get(DriveAction::Handbrake, 1), Key::S);
    EXPECT_EQ(b.Get(DriveAction::Reverse, 0), Key::Unknown);
    EXPECT_EQ(b.Get(DriveAction::Reverse, 1), Key::Down);
    // Within one action too: the key moves to the slot asked for.
    ASSERT_TRUE(b.Bind(DriveAction::Accelerate, 0, Key::Up));
    // Up came from slot 1 of the same action, so it replaces W in slot 0 and leaves slot 1 empty.
    // W is not swapped into the gap.
    EXPECT_EQ(b.Get(DriveAction::Accelerate, 0), Key::Up);
    EXPECT_EQ(b.Get(DriveAction::Accelerate, 1), Key::Unknown);
    ASSERT_TRUE(b.Bind(DriveAction::Accelerate, 1, Key::Unknown));  // emptying is fine
    // A bad slot, a bad action and a bad key are each refused with false. The last check shows
    // that a refused bind leaves the old key in place.
    EXPECT_FALSE(b.Bind(DriveAction::Accelerate, 2, Key::I));
    EXPECT_FALSE(b.Bind(DriveAction::Count, 0, Key::I));
    EXPECT_FALSE(b.Bind(DriveAction::Accelerate, 0, Key::Count));
    EXPECT_EQ(b.Get(DriveAction::Accelerate, 0), Key::Up);
}

TEST(KeyBindings, TheKeyboardDrivesWithTheKeysBoundNow) {
    engine::World world;
    KeyBindings keys = KeyBindings::Defaults();
    EXPECT_EQ(Holding(world, Key::W, keys).throttle, 1);
    EXPECT_EQ(Holding(world, Key::Left, keys).steer, -1);
    keys.Bind(DriveAction::Accelerate, 0, Key::I);
    keys.Bind(DriveAction::SteerLeft, 1, Key::J);
    keys.Bind(DriveAction::Handbrake, 0, Key::K);
    EXPECT_EQ(Holding(world, Key::W, keys).throttle, 0) << "W no longer drives";
    EXPECT_EQ(Holding(world, Key::I, keys).throttle, 1);
    EXPECT_EQ(Holding(world, Key::Up, keys).throttle, 1) << "the second slot still drives";
    EXPECT_EQ(Holding(world, Key::J, keys).steer, -1);
    EXPECT_EQ(Holding(world, Key::Left, keys).steer, 0);
    EXPECT_EQ(Holding(world, Key::K, keys).handbrake, 1);
    EXPECT_EQ(Holding(world, Key::Space, keys).handbrake, 0);

    // The car's controls read the shared settings' keys.
    ControlSettings settings;
    settings.keys = keys;
    PlayerControls controls;
    world.input.QueueKey(Key::I, true);
    world.Step(0.01);
    EXPECT_EQ(controls.Read(world, settings).throttle, 1);
    EXPECT_EQ(controls.Read(world, ControlSettings{}).throttle, 0);
}

TEST(KeyBindings, TheWheelSteersInProportionAndAddsToTheButtons) {
    engine::World world;
    engine::vehicle::OnScreenControls* t =
        world.CreateObject("Pedals")->AddComponent<engine::vehicle::OnScreenControls>();
    struct Case {
        float wheel;
        bool right;
        float steer;
    };
    // The sum of wheel and button is limited to 1: a wheel at 3 steers 1, and 0.5 plus the right
    // button's 1 would be 1.5 but also steers 1. With -0.5 the button gives -0.5 + 1 = 0.5.
    for (const Case c : {Case{0.5f, false, 0.5f}, Case{-0.25f, false, -0.25f}, Case{3, false, 1}, Case{0.5f, true, 1},
                         Case{-0.5f, true, 0.5f}}) {
        t->SetWheel(c.wheel);
        t->SetRight(c.right);
        EXPECT_FLOAT_EQ(PlayerControls::FromTouch(*t).steer, c.steer);
    }
    // The last case leaves the wheel at -0.5, so reading 0 afterwards shows that ReleaseAll
    // centres the wheel as well as the buttons.
    t->ReleaseAll();
    EXPECT_EQ(t->wheelSteer, 0);
}

}  // namespace

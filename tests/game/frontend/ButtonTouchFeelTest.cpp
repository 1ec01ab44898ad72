// A touch on a button with the touch feel: the scale punch over half a second that settles back, and
// the click sound, or no sound with effects switched off or without a sound manager.
#include "game/frontend/ButtonTouchFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/SoundManager.h"
#include "support/WorldFixture.h"

namespace {

using engine::audio::AudioClip;
using engine::store::PreferenceStore;
using game::ButtonTouchFeel;
using game::SoundManager;

// A clip of 2000 zero samples in one channel at 8000 Hz, which is 0.25 s of silence. The tests
// tell clips apart by name, so the samples need no content, but the length keeps a source playing
// past the frame that started it.
std::shared_ptr<const AudioClip> Clip(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<float>(2000), 1, 8000);
}

// Runs real button, tween and audio systems in one world, with input queued by Press and Release
// and time advanced in steps of 0.01 s. A test calls Make first, since `button` is null until
// then.
class ButtonTouchFeelTest : public testing_support::WorldFixture {
protected:
    engine::GameObject* button = nullptr;
    SoundManager* sound = nullptr;
    int clicks = 0;

    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        world.AddSystem<engine::tween::TweenSystem>();
        world.AddSystem<engine::ui::UiSystem>(world);
        // No audio device is opened, yet sources still report isPlaying(), which is what
        // PlayingClips reads.
        world.AddSystem<engine::audio::AudioSystem>(world, engine::audio::AudioSettings{.openDevice = false});
    }
    void TearDown() override {
        // The world goes first, so anything that reads preferences while it is torn down still
        // finds a store.
        WorldFixture::TearDown();
        PreferenceStore::SetCurrent(nullptr);
    }
    // A 200 × 100 button in the middle of a 1280 × 720 canvas.
    void Make(bool withSound) {
        // Start-up callbacks wait until the Build lambda ends, so the clip list is filled before
        // the sound manager starts.
        world.Build([&] {
            if (withSound) {
                sound = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
                for (const char* n : {"click", "page", "car"}) sound->otherSoundsClips.push_back(Clip(n));
            }
            engine::GameObject* canvas = world.CreateObject("Canvas");
            canvas->AddComponent<engine::ui::Canvas>();
            button = world.CreateObject("Play", canvas);
            button->AddComponent<engine::ui::RectTransform>()->Place(engine::ui::Anchor::Center, {0, 0}, {200, 100});
            button->AddComponent<engine::ui::Image>();
            button->AddComponent<engine::ui::Button>()->onClick.AddListener([this] { ++clicks; });
            button->AddComponent<ButtonTouchFeel>();
        });
        world.Step(0.01);
    }
    void Press() {
        // The centre of the canvas, inside the button, which covers x 540 to 740 and y 310 to 410.
        // Queued input takes effect in the step that follows.
        world.input.QueuePointerMove({640, 360});
        world.input.QueuePointerButton(true);
        world.Step(0.01);
    }
    // The pointer stays where Press left it, so letting go over the button completes a click.
    void Release() {
        world.input.QueuePointerButton(false);
        world.Step(0.01);
    }
    // The largest x and y scale seen over `seconds`, and the scale at the end.
    struct Swing {
        // The maxima start below and minZ above the scales expected here, so the first sample
        // replaces them all.
        float maxX = 0, maxY = 0, minZ = 10, maxZ = 0;
    };
    Swing Watch(double seconds) {
        Swing s;
        // The small margin absorbs rounding in the summed clock: 0.3 s is meant to be 30 steps,
        // and a sum just short of it would otherwise add one more.
        const double end = world.time.UnscaledNow() + seconds - 1e-9;
        while (world.time.UnscaledNow() < end) {
            world.Step(0.01);
            const engine::Vec3 v = button->transform.LocalScale();
            s.maxX = std::max(s.maxX, v.x);
            s.maxY = std::max(s.maxY, v.y);
            s.minZ = std::min(s.minZ, v.z);
            s.maxZ = std::max(s.maxZ, v.z);
        }
        return s;
    }
    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> out;
        for (auto* src : world.FindObjectsOfType<engine::audio::AudioSource>())
            if (src->isPlaying()) out.push_back(src->Clip()->Name());
        return out;
    }
};

struct SoundCase {
    const char* name;
    bool manager;
    int soundSwitch;
    std::vector<std::string> heard;
};
// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class ButtonTouchFeelSoundTest : public ButtonTouchFeelTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(ButtonTouchFeelSoundTest, APressBouncesTheButtonAndClicksWhenSoundsAreOn) {
    const SoundCase& c = GetParam();
    SoundManager::SetSound(c.soundSwitch);
    Make(c.manager);
    Press();
    // The click sounds at the press, before the release makes it a click of the button.
    EXPECT_EQ(PlayingClips(), c.heard);
    EXPECT_EQ(clicks, 0);
    const Swing s = Watch(0.3);
    Release();
    EXPECT_EQ(clicks, 1);
    // Press, 0.3 s, Release and 0.21 s add up to 0.53 s, just past the half second of the punch,
    // so the scale must be at rest by the checks below.
    Watch(0.21);
    EXPECT_GT(s.maxX, 1.2f);
    EXPECT_GT(s.maxY, 1.2f);
    EXPECT_FLOAT_EQ(s.minZ, 1);  // z is not punched
    EXPECT_FLOAT_EQ(s.maxZ, 1);
    EXPECT_FLOAT_EQ(button->transform.LocalScale().x, 1);  // settled at 0.5 s
    EXPECT_FLOAT_EQ(button->transform.LocalScale().y, 1);
}

INSTANTIATE_TEST_SUITE_P(Sounds, ButtonTouchFeelSoundTest,
                         testing::Values(SoundCase{"SoundsOn", true, 1, {"click"}}, SoundCase{"SoundsOff", true, 0, {}},
                                         SoundCase{"NoSoundManager", false, 1, {}}),
                         [](const testing::TestParamInfo<SoundCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(ButtonTouchFeelTest, QuickPressesSettleOnTheScaleTheButtonWasSetTo) {
    Make(true);
    // Set after Make has run a frame, so a rest scale remembered from start-up would settle on 1
    // and fail the test.
    button->transform.SetLocalScale({1.2f, 1.2f, 1});
    // Presses come 0.12 s apart, each while the previous punch is still swinging. Taking the scale
    // at that moment as the new rest scale would make the button drift from 1.2.
    for (int i = 0; i < 3; ++i) {
        Press();
        Watch(0.1);
        Release();
    }
    Watch(0.7);
    EXPECT_FLOAT_EQ(button->transform.LocalScale().x, 1.2f);
    EXPECT_FLOAT_EQ(button->transform.LocalScale().y, 1.2f);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTouchFeelTest, APressBesideTheButtonNeitherBouncesNorClicks) {
    Make(true);
    // Well outside the button's area, and the pointer is held down for the whole watch.
    world.input.QueuePointerMove({100, 100});
    world.input.QueuePointerButton(true);
    world.Step(0.01);
    const Swing s = Watch(0.3);
    EXPECT_FLOAT_EQ(s.maxX, 1);
    EXPECT_TRUE(PlayingClips().empty());
}

}  // namespace

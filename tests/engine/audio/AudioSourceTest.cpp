// Players, the pool pattern the game's sound manager uses, and the master volume: on the device-less
// clock for timing, and on SDL's dummy device for what reaches the mixer.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/core/World.h"
#include "support/ScopedEnv.h"

namespace {

using namespace audio_test;
using testing_support::kFrame;
using testing_support::LogCapture;

// Keeps players the way the game's sound manager does: a looping music player and 25 effect players
// on child objects that stay inactive while free; each frame a player that stopped is deactivated.
class PlayerPool : public engine::Component {
public:
    static constexpr int kEffects = 25;
    AudioSource* music = nullptr;
    std::vector<AudioSource*> effects;

    // Index of the player taken, or -1 when all are busy (the sound is dropped).
    int PlayEffect(std::shared_ptr<const AudioClip> clip) {
        // The object's active flag is the only record of a player being taken, so the lowest free
        // index always wins.
        for (size_t i = 0; i < effects.size(); ++i) {
            engine::GameObject& o = effects[i]->gameObject();
            if (o.ActiveSelf()) continue;
            // Activation has to come before Play, which is refused on an inactive object.
            o.SetActive(true);
            effects[i]->SetClip(std::move(clip));
            effects[i]->Play();
            return static_cast<int>(i);
        }
        return -1;
    }
    int BusyCount() const {
        int n = 0;
        for (const AudioSource* e : effects) n += e->gameObject().ActiveSelf() ? 1 : 0;
        return n;
    }

protected:
    // Runs during AddComponent, so the players exist as soon as the pool does. Each effect object
    // is switched off at the end, which marks it free.
    void Awake() override {
        music = world().CreateObject("MyAudioSource", &gameObject())->AddComponent<AudioSource>();
        music->SetLoop(true);
        music->SetVolume(0.9f);
        for (int i = 0; i < kEffects; ++i) {
            engine::GameObject* o = world().CreateObject("MyOtherSrc", &gameObject());
            effects.push_back(o->AddComponent<AudioSource>());
            o->SetActive(false);
        }
    }
    // A player whose sound has ended stays taken until this pass runs, so its slot can be reused
    // only from the next update on. The music player is not in the list and is never switched off
    // here.
    void Update() override {
        for (AudioSource* e : effects)
            if (!e->isPlaying()) e->gameObject().SetActive(false);
    }
};

// --- without a device: the clock decides -----------------------------------------------------------

class ClockAudioTest : public AudioWorld {
protected:
    void SetUp() override { MakeSystem(false); }
};

TEST_F(ClockAudioTest, RunsWithoutDevice) {
    EXPECT_FALSE(audio->HasDevice());
    EXPECT_EQ(audio->MixerChannelCount(), 0);
}

// A one-shot reports playing for exactly its length on the unscaled clock, whatever the time scale.
struct OneShotCase {
    double length;
    double dt;
    float timeScale;
};
void PrintTo(const OneShotCase& c, std::ostream* os) {
    *os << c.length << " s, frames of " << c.dt << " s, time scale " << c.timeScale;
}
class OneShotTest : public ClockAudioTest, public ::testing::WithParamInterface<OneShotCase> {};

// Checks the playing state before every step and once after the last, so both an early and a late
// end fail.
TEST_P(OneShotTest, EndsAfterItsLength) {
    const OneShotCase c = GetParam();
    world.SetTimeScale(c.timeScale);
    AudioSource* s = MakeSource("shot", ToneClip("shot", c.length));
    // Moves the clock off zero, so the end must be counted from the moment of Play and not from
    // the world's start.
    world.Step(c.dt);
    s->Play();
    const double started = world.time.UnscaledNow();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio->PlayingCount(), 1u);
    // The small margin absorbs rounding in the summed frame times; without it, twelve frames of
    // 0.1 s could fall a hair short of 1.2 s and the loop would expect one frame too many.
    while (world.time.UnscaledNow() - started < c.length - 1e-9) {
        EXPECT_TRUE(s->isPlaying()) << "at " << world.time.UnscaledNow() - started << " s";
        world.Step(c.dt);
    }
    EXPECT_FALSE(s->isPlaying()) << "at " << world.time.UnscaledNow() - started << " s";
    EXPECT_EQ(audio->PlayingCount(), 0u);  // the frame hook took it off the playing list
}

// A length need not be a whole number of frames: 0.05 s in frames of 0.02 s is still playing at
// 0.04 and has ended at 0.06.
INSTANTIATE_TEST_SUITE_P(Lengths, OneShotTest,
                         ::testing::Values(OneShotCase{0.5, kFrame, 1}, OneShotCase{0.05, 0.02, 1},
                                           OneShotCase{1.2, 0.1, 1},
                                           OneShotCase{0.3, kFrame, 0},  // paused game: effects still end
                                           OneShotCase{0.3, kFrame, 0.3f}));

TEST_F(ClockAudioTest, PlayRestartsFromTheBeginning) {
    AudioSource* s = MakeSource("shot", ToneClip("shot", 0.5));
    s->Play();
    StepSeconds(0.3);
    // Replaces the first end time of 0.5 s with 0.8 s. The sound must therefore still play at 0.7
    // s and be over at 0.82 s.
    s->Play();
    StepSeconds(0.4);  // 0.7 s after the first Play, 0.4 s after the second
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.12);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(ClockAudioTest, LoopKeepsPlayingUntilStopped) {
    AudioSource* music = MakeSource("music", ToneClip("tune", 0.5));
    music->SetLoop(true);
    music->Play();
    // Six times the clip's length, so a player that ignored the loop flag would have ended long
    // before.
    StepSeconds(3.0);
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    // Stop takes the player off the list at once, with no frame in between.
    EXPECT_EQ(audio->PlayingCount(), 0u);
    StepFrames(2);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(ClockAudioTest, LoopFlagAppliesAtTheNextPlay) {
    AudioSource* s = MakeSource("s", ToneClip("c", 0.2));
    s->Play();
    // The running play began as a one-shot and still ends after 0.2 s. Only the second Play picks
    // up the flag, and then lasts through five lengths of the clip.
    s->SetLoop(true);
    StepSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    StepSeconds(1.0);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(ClockAudioTest, DeactivatingTheObjectStops) {
    engine::GameObject* parent = world.CreateObject("parent");
    AudioSource* s = MakeSource("s", ToneClip("c", 2.0), parent);
    s->SetLoop(true);
    s->Play();
    StepFrames(1);
    parent->SetActive(false);  // inactive in hierarchy through the parent
    EXPECT_FALSE(s->isPlaying());
    // The player leaves the list as part of the deactivation, before any frame is stepped.
    EXPECT_EQ(audio->PlayingCount(), 0u);
    parent->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(s->isPlaying()) << "re-activation does not resume a stopped player";
}

TEST_F(ClockAudioTest, PlayIsRefusedWhenInactiveOrWithoutClip) {
    LogCapture log;
    AudioSource* hidden = MakeSource("hidden", ToneClip("c", 1.0));
    hidden->gameObject().SetActive(false);
    hidden->Play();
    EXPECT_FALSE(hidden->isPlaying());
    AudioSource* empty = MakeSource("empty", nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    // One warning for each refusal, and each names the object it came from.
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 2u);
    EXPECT_TRUE(log.Contains("hidden"));
    EXPECT_TRUE(log.Contains("empty"));
}

TEST_F(ClockAudioTest, DisabledComponentStops) {
    AudioSource* s = MakeSource("s", ToneClip("c", 2.0));
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(ClockAudioTest, DestroyedSourceLeavesThePlayingList) {
    AudioSource* s = MakeSource("s", ToneClip("c", 2.0));
    // Looping rules out a natural end, so only the destruction can take the player off the list.
    s->SetLoop(true);
    s->Play();
    world.Destroy(&s->gameObject());
    StepFrames(1);
    EXPECT_EQ(audio->PlayingCount(), 0u);
}

TEST_F(ClockAudioTest, EmptyClipNeverPlays) {
    // With no frames the length is 0, so the player is not playing even right after Play.
    AudioSource* s = MakeSource("s", std::make_shared<AudioClip>("nothing", std::vector<float>{}, 1));
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(ClockAudioTest, MasterVolumeScalesEverySourceAndIsClamped) {
    AudioSource* music = MakeSource("music", ToneClip("c", 1.0));
    music->SetVolume(0.9f);
    AudioSource* effect = MakeSource("fx", ToneClip("c", 1.0));
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.9f);
    audio->SetMasterVolume(0);
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.0f);
    EXPECT_FLOAT_EQ(effect->EffectiveVolume(), 0.0f);
    // The master volume is held to 0 to 1, so 3 becomes 1; a source's own volume of -1 becomes 0
    // in the same way.
    audio->SetMasterVolume(3);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    effect->SetVolume(-1);
    EXPECT_FLOAT_EQ(effect->Volume(), 0.0f);
}

TEST_F(ClockAudioTest, MasterVolumeSurvivesSceneLoads) {
    world.RegisterScene("Menu", 0, [](engine::World& w) { w.CreateObject("menu"); });
    world.RegisterScene("InGame1", 1, [](engine::World& w) { w.CreateObject("game"); });
    world.LoadSceneNow("Menu");
    audio->SetMasterVolume(0);
    // Unlike LoadSceneNow, this load is carried out by the frames stepped after it. The audio
    // system belongs to the world and not to a scene, so the same object and its volume are still
    // there afterwards.
    world.LoadScene("InGame1");
    StepFrames(2);
    ASSERT_EQ(world.ActiveSceneName(), "InGame1");
    ASSERT_EQ(world.GetSystem<AudioSystem>(), audio);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
}

TEST_F(ClockAudioTest, SceneLoadStopsTheOldScenesPlayers) {
    world.RegisterScene("A", 0, [](engine::World& w) {
        auto* s = w.CreateObject("player")->AddComponent<AudioSource>();
        s->SetClip(ToneClip("tune", 1.0));
        // A looping player cannot run out by itself, so a count of 0 after the second load means
        // that the load stopped it.
        s->SetLoop(true);
        s->Play();
    });
    world.RegisterScene("B", 1, [](engine::World&) {});
    world.LoadSceneNow("A");
    StepFrames(1);
    EXPECT_EQ(audio->PlayingCount(), 1u);
    world.LoadScene("B");
    StepFrames(1);
    EXPECT_EQ(audio->PlayingCount(), 0u);
}

// --- the pool ------------------------------------------------------------------------------------

class PoolTest : public ClockAudioTest {
protected:
    PlayerPool* pool = nullptr;
    // The audio system must be in the world first. The size is checked before any step because the
    // pool fills itself while being added; the frame then runs one update with every effect player
    // free.
    void SetUp() override {
        ClockAudioTest::SetUp();
        pool = world.CreateObject("SoundManager")->AddComponent<PlayerPool>();
        ASSERT_EQ(pool->effects.size(), 25u);
        StepFrames(1);
    }
};

TEST_F(PoolTest, TwentySixRequestsInOneFrameDropTheLast) {
    auto clip = ToneClip("click", 0.2);
    // All the requests share one clip, and the indices rise from 0 to 24 because no update runs in
    // between to free a player.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(pool->PlayEffect(clip), i);
    EXPECT_EQ(pool->PlayEffect(clip), -1);
    pool->music->SetClip(ToneClip("menuTune", 4.0));
    pool->music->Play();
    EXPECT_EQ(audio->PlayingCount(), 26u);  // the music player and every effect player sound at once
    // The update after one frame must not free anything, since the 0.2 s clips are still sounding.
    StepFrames(1);
    EXPECT_EQ(pool->BusyCount(), 25);
}

TEST_F(PoolTest, FinishedPlayersReturnAndTheFirstFreeIsTaken) {
    EXPECT_EQ(pool->PlayEffect(ToneClip("short", 0.1)), 0);
    EXPECT_EQ(pool->PlayEffect(ToneClip("long", 1.0)), 1);
    EXPECT_EQ(pool->PlayEffect(ToneClip("short", 0.1)), 2);
    StepSeconds(0.1);
    StepFrames(1);  // the pool's per-frame pass runs after the sounds ended
    EXPECT_FALSE(pool->effects[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(pool->effects[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(pool->effects[2]->gameObject().ActiveSelf());
    // Players 0 and 2 are free again while 1 still holds the long sound, so three requests take 0,
    // 2 and then 3.
    EXPECT_EQ(pool->PlayEffect(ToneClip("next", 0.1)), 0);
    EXPECT_EQ(pool->PlayEffect(ToneClip("next", 0.1)), 2);
    EXPECT_EQ(pool->PlayEffect(ToneClip("next", 0.1)), 3);
}

TEST_F(PoolTest, MusicLoopsWhileEffectsComeAndGo) {
    pool->music->SetClip(ToneClip("gameTune", 0.5));
    pool->music->Play();
    // Each 0.15 s effect ends within its 0.25 s round, so a player is free again for the next one.
    // The ten rounds last 2.5 s, five times round the music clip.
    for (int i = 0; i < 10; ++i) {
        pool->PlayEffect(ToneClip("star", 0.15));
        StepSeconds(0.25);
    }
    EXPECT_TRUE(pool->music->isPlaying());
    EXPECT_EQ(pool->BusyCount(), 0);
    pool->music->Stop();
    EXPECT_EQ(audio->PlayingCount(), 0u);
}

// --- with SDL's dummy device: what reaches the mixer ------------------------------------------------

class DeviceAudioTest : public AudioWorld {
protected:
    // A machine without the dummy driver skips these tests rather than failing them.
    void SetUp() override {
        MakeSystem(true);
        if (!audio->HasDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
};

TEST_F(DeviceAudioTest, PlaysOnMixerChannels) {
    EXPECT_GE(audio->MixerChannelCount(), 32);
    AudioSource* s = MakeSource("s", ToneClip("c", 5.0));
    s->Play();
    // Kept in a variable because the source reports -1 once stopped, while the mixer still has to
    // be asked about the channel it used.
    const int channel = s->MixerChannel();
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->MixerChannel(), -1);
}

TEST_F(DeviceAudioTest, TwentySixPlayersTakeDistinctChannelsAndMoreGrowThePool) {
    std::vector<AudioSource*> sources;
    sources.reserve(40);
    auto clip = ToneClip("c", 5.0);
    for (int i = 0; i < 40; ++i) sources.push_back(MakeSource("s" + std::to_string(i), clip));
    std::vector<int> used;
    for (AudioSource* s : sources) {
        s->Play();
        ASSERT_GE(s->MixerChannel(), 0);
        used.push_back(s->MixerChannel());
    }
    // Sorting puts equal channel numbers side by side, which is the only place adjacent_find
    // looks.
    std::sort(used.begin(), used.end());
    EXPECT_EQ(std::adjacent_find(used.begin(), used.end()), used.end()) << "two players share a channel";
    EXPECT_GE(audio->MixerChannelCount(), 40);
    // Given -1, SDL_mixer returns the number of channels playing.
    EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(DeviceAudioTest, VolumesReachTheMixer) {
    AudioSource* music = MakeSource("music", ToneClip("tune", 5.0));
    music->SetLoop(true);
    music->SetVolume(0.9f);
    music->Play();
    const int channel = music->MixerChannel();
    ASSERT_GE(channel, 0);
    // A volume of -1 only asks for the current value. 0.9 * 128 is 115.2, which the mixer holds as
    // the whole number 115.
    EXPECT_EQ(Mix_Volume(channel, -1), 115);  // 0.9 of 128
    music->SetVolume(0.5f);
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    // A source's volume is set on its own channel and leaves the mixer's master at full.
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(DeviceAudioTest, MasterVolumeZeroSilencesEffectsAndMusic) {
    AudioSource* music = MakeSource("music", ToneClip("tune", 5.0));
    music->SetLoop(true);
    music->Play();
    audio->SetMasterVolume(0);
    // Silence is applied through the mixer's master volume and its separate music volume, so the
    // source keeps its channel and goes on playing unheard.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.0f);
    EXPECT_TRUE(music->isPlaying()) << "silenced, not stopped";
    audio->SetMasterVolume(1);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(DeviceAudioTest, DeactivatingHaltsTheChannel) {
    AudioSource* s = MakeSource("s", ToneClip("c", 5.0));
    s->SetLoop(true);
    s->Play();
    const int channel = s->MixerChannel();
    ASSERT_GE(channel, 0);
    // Looping and five seconds long, the sound could not have ended by itself, so the halt comes
    // from the deactivation.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(DeviceAudioTest, LoopStaysOnItsChannel) {
    AudioSource* s = MakeSource("s", ToneClip("c", 0.02));
    s->SetLoop(true);
    s->Play();
    const int channel = s->MixerChannel();
    ASSERT_GE(channel, 0);
    // Three frames outlast the 0.02 s clip, so the source has to stay in the playing state past
    // its first pass without being given another channel.
    StepFrames(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->MixerChannel(), channel);
    EXPECT_TRUE(Mix_Playing(channel));
}

TEST_F(DeviceAudioTest, PauseHoldsEveryChannel) {
    AudioSource* music = MakeSource("music", ToneClip("tune", 5.0));
    music->SetLoop(true);
    music->Play();
    audio->SetPaused(true);
    // A sound started during the pause still gets a channel, but that channel is held as well;
    // otherwise it would be heard in the background.
    AudioSource* late = MakeSource("late", ToneClip("click", 5.0));
    late->Play();  // asked for while in the background
    for (AudioSource* s : {music, late}) {
        ASSERT_GE(s->MixerChannel(), 0);
        EXPECT_EQ(Mix_Paused(s->MixerChannel()), 1) << s->gameObject().Name();
        EXPECT_TRUE(s->isPlaying()) << "held, not ended";
    }
    audio->SetPaused(false);
    EXPECT_EQ(Mix_Paused(music->MixerChannel()), 0);
    EXPECT_EQ(Mix_Paused(late->MixerChannel()), 0);
}

// The background and an advert each hold the channels on their own: they resume with the last of
// them, whichever order the two end in.
TEST_F(DeviceAudioTest, ThePauseLastsUntilNoReasonHoldsIt) {
    using Reason = AudioSystem::PauseReason;
    AudioSource* music = MakeSource("music", ToneClip("tune", 5.0));
    music->SetLoop(true);
    music->Play();
    const int channel = music->MixerChannel();
    ASSERT_GE(channel, 0);
    for (const auto& [first, last] :
         {std::pair{Reason::Advert, Reason::Background}, std::pair{Reason::Background, Reason::Advert}}) {
        audio->SetPaused(true, Reason::Advert);
        audio->SetPaused(true, Reason::Background);
        audio->SetPaused(false, first);
        EXPECT_TRUE(audio->Paused());
        EXPECT_EQ(Mix_Paused(channel), 1) << "one reason still holds it";
        audio->SetPaused(false, last);
        EXPECT_FALSE(audio->Paused());
        EXPECT_EQ(Mix_Paused(channel), 0);
    }
}

TEST_F(DeviceAudioTest, SecondWorldRunsWithoutTheDevice) {
    LogCapture log;
    engine::World other;
    // The fixture's system already has the device, so the second one logs a single warning and
    // falls back to the clock.
    auto& second = other.AddSystem<AudioSystem>(other);
    EXPECT_FALSE(second.HasDevice());
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u);
}

// The device can be opened again after a system went away (a new world, a restart of the audio).
TEST(AudioDeviceLifetime, ReopensAfterClose) {
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // never a real sound card from a test
    auto clip = ToneClip("c", 5.0);
    for (int round = 0; round < 2; ++round) {
        // Declared inside the loop, so the world and its audio system are gone before the next
        // round opens the device again.
        engine::World world;
        auto& audio = world.AddSystem<AudioSystem>(world);
        if (!audio.HasDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        auto* s = world.CreateObject("s")->AddComponent<AudioSource>();
        s->SetClip(clip);  // the clip outlives both devices; its mixer copy is remade for the second
        s->Play();
        EXPECT_GE(s->MixerChannel(), 0) << "round " << round;
        EXPECT_TRUE(s->isPlaying()) << "round " << round;
    }
}

// --- when the device cannot be opened ---------------------------------------------------------------

TEST(AudioOpenFailure, LogsOneLineAndRunsOnTheClock) {
    // Has to be set before the system is added, which is when the device is opened.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    engine::World world;
    auto& audio = world.AddSystem<AudioSystem>(world);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u);
    EXPECT_TRUE(log.Contains("Audio"));
    auto* s = world.CreateObject("s")->AddComponent<AudioSource>();
    s->SetClip(ToneClip("c", 0.1));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Seven frames are enough to pass the clip's 0.1 s, so the sound ends on the clock just as it
    // does when no device is asked for.
    for (int i = 0; i < 7; ++i) world.Step(kFrame);
    EXPECT_FALSE(s->isPlaying());
}

// A world with no audio system at all: sources still keep time.
TEST(AudioWithoutSystem, SourceKeepsTimeOnTheWorldClock) {
    engine::World world;
    auto* s = world.CreateObject("s")->AddComponent<AudioSource>();
    s->SetClip(ToneClip("c", 0.1));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // With no system to supply a master volume, the source's own volume counts in full.
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 1.0f);
    for (int i = 0; i < 7; ++i) world.Step(kFrame);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace

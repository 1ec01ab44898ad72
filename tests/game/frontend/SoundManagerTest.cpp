// The scene's sound manager on the manual clock: the pool of 25 effect players, the two switches in the
// preference store, and the music track remembered from one scene to the next.
#include "game/frontend/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "support/WorldFixture.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::store::PreferenceStore;
using engine::store::Prefs;
using game::SoundManager;

// A silent clip lasting `seconds`, named so a test can tell which one a player holds.
std::shared_ptr<const AudioClip> Clip(std::string name, double seconds) {
    return std::make_shared<AudioClip>(std::move(name),
                                       std::vector<float>(static_cast<size_t>(std::lround(seconds * 8000))), 1, 8000);
}

class SoundManagerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        SoundManager::storeBgSoundIndex = 0;
        world.AddSystem<engine::audio::AudioSystem>(world, engine::audio::AudioSettings{.openDevice = false});
    }
    void TearDown() override {
        WorldFixture::TearDown();
        PreferenceStore::SetCurrent(nullptr);
    }

    // A manager with two tracks and six effects of known lengths, as a scene would set it up.
    SoundManager* MakeManager(const std::string& scene = "Scene") {
        SoundManager* m = nullptr;
        world.Build([&] {
            m = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
            m->bgSoundClips = {Clip(scene + ".menu", 30), Clip(scene + ".game", 30)};
            for (int i = 0; i < 6; ++i) m->otherSoundsClips.push_back(Clip("effect" + std::to_string(i), 0.25));
        });
        return m;
    }
    std::string MusicClip(SoundManager* m) const {
        AudioSource* music = m->MusicPlayer();
        return music && music->isPlaying() ? music->Clip()->Name() : "";
    }
};

TEST_F(SoundManagerTest, CreatesALoopingMusicPlayerAndTwentyFiveIdleEffectPlayers) {
    SoundManager* m = MakeManager();
    engine::Transform& root = m->transform();
    ASSERT_EQ(root.ChildCount(), 26);
    EXPECT_EQ(root.GetChild(0)->gameObject().Name(), "MyAudioSource");
    EXPECT_TRUE(root.GetChild(0)->gameObject().ActiveSelf());
    EXPECT_TRUE(m->MusicPlayer()->Loop());
    EXPECT_FLOAT_EQ(m->MusicPlayer()->Volume(), 0.9f);
    for (int i = 1; i < 26; ++i) {
        EXPECT_EQ(root.GetChild(i)->gameObject().Name(), "MyOtherSrc");
        EXPECT_FALSE(root.GetChild(i)->gameObject().ActiveSelf());
    }
}

TEST_F(SoundManagerTest, TheTwentySixthSoundOfAFrameIsDroppedAndFinishedPlayersReturn) {
    SoundManager* m = MakeManager();
    StepFrames(1);
    for (int i = 0; i < 26; ++i) m->PlaySound(i % 6);
    EXPECT_EQ(m->BusyEffectPlayers(), 25);
    EXPECT_EQ(world.GetSystem<engine::audio::AudioSystem>()->PlayingCount(), 25u);
    StepFrames(1);
    m->PlaySound(0);  // still all busy
    EXPECT_EQ(m->BusyEffectPlayers(), 25);

    StepSeconds(0.3);  // the 0.25 s effects have ended and their players went back to the pool
    EXPECT_EQ(m->BusyEffectPlayers(), 0);
    for (int i = 1; i < 26; ++i) EXPECT_FALSE(m->transform().GetChild(i)->gameObject().ActiveSelf());
    m->PlaySound(3);
    EXPECT_EQ(m->BusyEffectPlayers(), 1);
    // The first free player in list order takes it.
    EXPECT_TRUE(m->transform().GetChild(1)->gameObject().ActiveSelf());
    EXPECT_EQ(m->transform().GetChild(1)->gameObject().GetComponent<AudioSource>()->Clip()->Name(), "effect3");
}

TEST_F(SoundManagerTest, SwitchesReadAsOnWhileAbsentAndSoundOffSilencesOnlyEffects) {
    SoundManager* m = MakeManager();
    StepFrames(1);
    EXPECT_FALSE(Prefs::HasKey("music"));
    EXPECT_EQ(SoundManager::SetMusic(), 1);
    EXPECT_EQ(SoundManager::SetSound(), 1);

    SoundManager::SetSound(0);
    m->PlaySound(0);
    EXPECT_EQ(m->BusyEffectPlayers(), 0);
    m->PlayBgSound(1);
    EXPECT_EQ(MusicClip(m), "Scene.game");
    EXPECT_EQ(SoundManager::storeBgSoundIndex, 1);

    m->CheckSound();  // 0 -> 1
    EXPECT_EQ(Prefs::GetInt("sound"), 1);
    m->PlaySound(0);
    EXPECT_EQ(m->BusyEffectPlayers(), 1);
    m->CheckSound();  // 1 -> 0; the effect already playing goes on
    EXPECT_EQ(Prefs::GetInt("sound"), 0);
    EXPECT_EQ(m->BusyEffectPlayers(), 1);
}

TEST_F(SoundManagerTest, CheckMusicTogglesAnyOtherValueToOnAndRestartsTheLastTrack) {
    SoundManager* m = MakeManager();
    StepFrames(1);
    m->PlayBgSound(1);
    StepSeconds(2);
    struct Case {
        int stored;
        int written;
        bool plays;
    };
    for (const Case c : {Case{1, 0, false}, Case{0, 1, true}, Case{7, 1, true}, Case{-3, 1, true}}) {
        SCOPED_TRACE(c.stored);
        SoundManager::SetMusic(c.stored);
        m->CheckMusic();
        EXPECT_EQ(Prefs::GetInt("music"), c.written);
        EXPECT_EQ(MusicClip(m), c.plays ? "Scene.game" : "");
        StepSeconds(0.5);
    }
    // A restart plays the track from its beginning: 30 s from the last CheckMusic on, not before.
    StepSeconds(29.0);
    EXPECT_EQ(MusicClip(m), "Scene.game");
}

TEST_F(SoundManagerTest, StopBgSoundStopsTheMusicAndKeepsTheTrack) {
    SoundManager* m = MakeManager();
    StepFrames(1);
    m->PlayBgSound(0);
    m->StopBgSound();
    EXPECT_EQ(MusicClip(m), "");
    EXPECT_EQ(SoundManager::storeBgSoundIndex, 0);
    m->PlayBgSound(1);  // a later request plays again
    EXPECT_EQ(MusicClip(m), "Scene.game");
}

TEST_F(SoundManagerTest, MusicOffWhenASceneAsksForItsTrackForgetsNothing) {
    // The menu starts track 0, the music is switched off, the game scene asks for track 1 while it is
    // off, then the music is switched on there: the track started last, the menu's, plays.
    // (The menu's page navigator starts track 0 on its first frame; the test plays that part.)
    world.RegisterScene("Menu", 1, [this](engine::World&) { MakeManager("Menu"); });
    world.RegisterScene("InGame1", 2, [this](engine::World&) { MakeManager("InGame1"); });

    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    StepFrames(1);
    SoundManager* menu = SoundManager::Instance(world);
    ASSERT_NE(menu, nullptr);
    const engine::Ref<SoundManager> menuManager = menu;
    menu->PlayBgSound(0);
    EXPECT_EQ(MusicClip(menu), "Menu.menu");
    menu->CheckMusic();
    EXPECT_EQ(MusicClip(menu), "");

    world.LoadScene("InGame1");
    StepFrames(2);
    SoundManager* game = SoundManager::Instance(world);
    ASSERT_NE(game, nullptr);
    // The old scene's manager went with it (its memory may well hold the new one now).
    EXPECT_FALSE(menuManager.IsValid());
    game->PlayBgSound(1);
    EXPECT_EQ(MusicClip(game), "");
    EXPECT_EQ(SoundManager::storeBgSoundIndex, 0);

    game->CheckMusic();
    EXPECT_EQ(MusicClip(game), "InGame1.menu");
    EXPECT_EQ(SoundManager::storeBgSoundIndex, 0);
    game->PlayBgSound(1);
    EXPECT_EQ(MusicClip(game), "InGame1.game");

    // And the remembered track outlives the next scene change too.
    EXPECT_EQ(SoundManager::storeBgSoundIndex, 1);
    world.LoadScene("Menu");
    StepFrames(2);
    SoundManager* menuAgain = SoundManager::Instance(world);
    ASSERT_NE(menuAgain, nullptr);
    EXPECT_EQ(SoundManager::storeBgSoundIndex, 1);
    menuAgain->CheckMusic();  // off
    menuAgain->CheckMusic();  // on again: the game's track, started last
    EXPECT_EQ(MusicClip(menuAgain), "Menu.game");
}

TEST_F(SoundManagerTest, NoManagerInTheSceneAndMissingClipsAreHarmless) {
    EXPECT_EQ(SoundManager::Instance(world), nullptr);
    SoundManager* m = MakeManager();
    StepFrames(1);
    EXPECT_EQ(SoundManager::Instance(world), m);
    testing_support::LogCapture log;
    m->PlayBgSound(5);
    m->PlaySound(-1);
    m->PlaySound(6);
    EXPECT_EQ(MusicClip(m), "");
    EXPECT_EQ(m->BusyEffectPlayers(), 0);
    EXPECT_EQ(SoundManager::storeBgSoundIndex, 0);
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 3u);
}

TEST_F(SoundManagerTest, GameClipsFillTheIndexOrder) {
    SoundManager* m = MakeManager();
    m->UseGameClips();
    const std::vector<std::string> music = {"menuTune", "gameTune"};
    const std::vector<std::string> effects = {"click", "pageChange", "carChange", "star", "fail", "finish"};
    ASSERT_EQ(m->bgSoundClips.size(), music.size());
    ASSERT_EQ(m->otherSoundsClips.size(), effects.size());
    for (size_t i = 0; i < music.size(); ++i) EXPECT_EQ(m->bgSoundClips[i]->Name(), music[i]);
    for (size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(m->otherSoundsClips[i]->Name(), effects[i]);
}

}  // namespace

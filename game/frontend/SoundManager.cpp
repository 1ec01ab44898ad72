/*
 * Plays one looping music track and short effects for a scene, with both switches kept in the
 * preference store and read again on each request. Awake builds the players as child objects. An
 * effect player is free while its object is inactive: PlaySound activates one and Update
 * deactivates it when its sound ends. Starting, stopping and switching the music all go through
 * PlayBgSound, with storeBgSoundIndex telling it which track to resume.
 */
#include "game/frontend/SoundManager.h"

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/frontend/GameClips.h"

namespace game {

namespace {

constexpr std::string_view kMusicKey = "music";
constexpr std::string_view kSoundKey = "sound";

// A clip by index, or null (and a log line) when the scene gave none there.
const SoundManager::ClipPtr* ClipAt(const std::vector<SoundManager::ClipPtr>& clips, int index, std::string_view what) {
    if (index < 0 || index >= static_cast<int>(clips.size()) || !clips[index]) {
        engine::log::Get("Audio").warn("no {} clip at index {} ({} set)", what, index, clips.size());
        return nullptr;
    }
    return &clips[index];
}

}  // namespace

SoundManager::SoundManager() {
    RegisterMethod("CheckMusic", [this] { CheckMusic(); });
    RegisterMethod("CheckSound", [this] { CheckSound(); });
}

SoundManager* SoundManager::Instance(engine::World& world) {
    if (!instance) instance = world.FindObjectOfType<SoundManager>();
    return instance.Get();
}

// Despite the shared name, the overload without an argument reads the switch and the one with an
// argument writes it.
int SoundManager::SetMusic() { return engine::store::Prefs::GetInt(kMusicKey, 1); }
void SoundManager::SetMusic(int value) { engine::store::Prefs::SetInt(kMusicKey, value); }
int SoundManager::SetSound() { return engine::store::Prefs::GetInt(kSoundKey, 1); }
void SoundManager::SetSound(int value) { engine::store::Prefs::SetInt(kSoundKey, value); }

void SoundManager::Awake() {
    engine::World& w = world();
    engine::GameObject* music = w.CreateObject("MyAudioSource", &gameObject());
    auto* bg = music->AddComponent<engine::audio::AudioSource>();
    bg->SetLoop(true);
    bg->SetVolume(kMusicVolume);
    myBgSrc = bg;

    myOtherSrc.reserve(kEffectPlayers);
    for (int i = 0; i < kEffectPlayers; ++i) {
        engine::GameObject* o = w.CreateObject("MyOtherSrc", &gameObject());
        myOtherSrc.emplace_back(o->AddComponent<engine::audio::AudioSource>());
        o->SetActive(false);
    }
}

void SoundManager::Update() {
    // A player whose sound has ended goes back to the pool.
    for (const auto& src : myOtherSrc)
        if (src && !src->isPlaying()) src->gameObject().SetActive(false);
}

void SoundManager::PlayBgSound(int _index) {
    if (!myBgSrc) return;
    // Stops before the switch is read, so a call made with music off still silences the running
    // track. CheckMusic and StopBgSound depend on this.
    if (myBgSrc->isPlaying()) myBgSrc->Stop();
    if (SetMusic() == 0 || stopBgSound) return;
    const ClipPtr* clip = ClipAt(bgSoundClips, _index, "music");
    if (!clip) return;
    myBgSrc->SetClip(*clip);
    myBgSrc->Play();
    // Recorded only after a start, so a refused request or a missing clip leaves the remembered
    // track as it was.
    storeBgSoundIndex = _index;
}

void SoundManager::PlaySound(int _index) {
    if (SetSound() == 0) return;
    for (const auto& src : myOtherSrc) {
        if (!src || src->gameObject().ActiveSelf()) continue;
        const ClipPtr* clip = ClipAt(otherSoundsClips, _index, "effect");
        if (!clip) return;
        src->gameObject().SetActive(true);
        src->SetClip(*clip);
        src->Play();
        return;
    }
    // All players busy: the sound is dropped.
}

void SoundManager::StopBgSound() {
    // The flag makes PlayBgSound return right after its stop, so the track falls silent while the
    // switch and the remembered index stay unchanged.
    stopBgSound = true;
    PlayBgSound(storeBgSoundIndex);
    stopBgSound = false;
}

void SoundManager::CheckMusic() {
    // Written first because PlayBgSound reads it: 1 becomes 0 and the track stops, 0 becomes 1 and
    // the remembered track starts.
    SetMusic(SetMusic() == 1 ? 0 : 1);
    PlayBgSound(storeBgSoundIndex);
}

void SoundManager::CheckSound() { SetSound(SetSound() == 1 ? 0 : 1); }

void SoundManager::UseGameClips() {
    static const engine::audio::ClipLibrary clips = GameClips::MakeAll();
    bgSoundClips = {clips.Get("menuTune"), clips.Get("gameTune")};
    otherSoundsClips = {clips.Get("click"), clips.Get("pageChange"), clips.Get("carChange"),
                        clips.Get("star"),  clips.Get("fail"),       clips.Get("finish")};
}

// Counts by isPlaying, not by active objects, so a finished player that Update has not yet put
// back is left out.
int SoundManager::BusyEffectPlayers() const {
    int busy = 0;
    for (const auto& src : myOtherSrc)
        if (src && src->isPlaying()) ++busy;
    return busy;
}

}  // namespace game

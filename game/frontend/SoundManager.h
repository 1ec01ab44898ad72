#pragma once
// The sound of one scene: a looping music player and a pool of 25 effect players, reached through
// Instance(). Music tracks: 0 menu, 1 game. Effects: 0 click, 1 page change, 2 car change, 3 star,
// 4 fail, 5 finish. Two switches in the preference store ("music", "sound", both on while absent)
// silence the music and the effects; the track started last is remembered across scenes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}
namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace game {

class SoundManager : public engine::Component {
public:
    static constexpr int kEffectPlayers = 25;
    static constexpr float kMusicVolume = 0.9f;

    SoundManager();

    // The loaded scene's manager: the one found last while it lives, else the first active one in
    // `world` (null when the scene has none; callers then play nothing).
    static SoundManager* Instance(engine::World& world);

private:
    static inline engine::Ref<SoundManager> instance;
    engine::Ref<engine::audio::AudioSource> myBgSrc;
    std::vector<engine::Ref<engine::audio::AudioSource>> myOtherSrc;

public:
    using ClipPtr = std::shared_ptr<const engine::audio::AudioClip>;
    std::vector<ClipPtr> bgSoundClips;        // music tracks by index (scene data)
    std::vector<ClipPtr> otherSoundsClips;    // effect sounds by index (scene data)
    static inline int storeBgSoundIndex = 0;  // the track started last; outlives scene loads

private:
    bool stopBgSound = false;  // true only while StopBgSound runs

public:
    // The switches: "music" / "sound", read with default 1; 0 is off, anything else on.
    static int SetMusic();
    static void SetMusic(int value);
    static int SetSound();
    static void SetSound(int value);

    void PlayBgSound(int _index);
    void PlaySound(int _index);  // dropped when all 25 effect players are busy
    void StopBgSound();
    void CheckMusic();  // the music switch's button
    void CheckSound();  // the effect-sound switch's button

    // Fills the two clip lists with the game's own sounds, in the index order above (synthesised once
    // per run and shared by every scene).
    void UseGameClips();

    // For tests and the debug overlay: effect players sounding now.
    int BusyEffectPlayers() const;
    engine::audio::AudioSource* MusicPlayer() const { return myBgSrc.Get(); }

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game

#pragma once
// A player on a scene object: one clip, a loop flag and a volume. It sounds only while its object is
// active and the component enabled; deactivating the object stops it.
#include <memory>

#include "engine/core/Component.h"

namespace engine::audio {

class AudioClip;
class AudioSystem;
class SoundGenerator;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A sound made as it plays, in place of a clip; it loops until stopped. Takes effect at the next Play.
    void SetGenerator(std::shared_ptr<SoundGenerator> generator) { generator_ = std::move(generator); }
    const std::shared_ptr<SoundGenerator>& Generator() const { return generator_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // Clamped to 0..1; applies at once to a sound that is playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // Starts the clip from its beginning (restarting it when it plays). Refused, with a log line, on an
    // inactive object or without a clip.
    void Play();
    void Stop();
    // True from Play until Stop, deactivation, or (one-shots) the end of the clip.
    bool isPlaying() const;

    // What the listener gets: volume x master volume.
    float EffectiveVolume() const;
    // The mixer channel of the sound, -1 when none (not playing, or no device).
    int MixerChannel() const { return playing_ ? channel_ : -1; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    double Clock() const;
    void Release();  // forgets the sound and its channel

    std::shared_ptr<const AudioClip> clip_;
    std::shared_ptr<SoundGenerator> generator_;
    // The clip that sounds now; kept alive while the mixer reads it.
    std::shared_ptr<const AudioClip> sounding_;
    AudioSystem* system_ = nullptr;  // set while playing under a system; cleared if the system goes first
    int channel_ = -1;
    double startedAt_ = 0;
    float volume_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    bool soundingLoop_ = false;
};

}  // namespace engine::audio

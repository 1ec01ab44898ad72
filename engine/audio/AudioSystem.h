#pragma once
// The audio device and the master volume. Every AudioSource plays on a channel of SDL_mixer (music too,
// as a looping channel), so loops, volumes and "is playing" behave alike for every sound.
//
// Without a device (headless runs, or when opening fails) the same API works: a playing source reports
// playing for its clip's length on the world's unscaled clock, so code that frees players when they stop
// runs the same, deterministically, on a manual clock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace engine::audio {

class AudioClip;
class AudioSource;
class Limiter;

struct AudioSettings {
    bool openDevice = true;  // false: run without a device (--headless)
    int frequency = 44100;
    int mixChannels = 32;  // grows when every channel is taken
    int bufferFrames = 1024;
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world, AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool HasDevice() const { return device_; }
    int DeviceFrequency() const { return frequency_; }  // 0 without a device

    // 0..1 for all audio, music and effects alike. Kept by the system, so it outlives scene loads; the
    // game does not store it.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    // Why every channel holds: the app is in the background, or a network's advert covers the game.
    // Each reason is set and cleared on its own, and the channels resume, where they were, once none
    // holds them (an advert closed while the app is away stays silent until the app is back).
    // Device-less playback keeps counting, as the world's clock does.
    enum class PauseReason : uint8_t { Background = 1, Advert = 2 };
    void SetPaused(bool paused, PauseReason reason = PauseReason::Background);
    bool Paused() const { return pauses_ != 0; }

    // The clock of device-less playback: the world's unscaled seconds.
    double Now() const;

    // Sources playing right now (device or not) and the mixer channels allocated (0 without a device).
    size_t PlayingCount() const { return playing_.size(); }
    int MixerChannelCount() const { return static_cast<int>(channelOwners_.size()); }
    void StopAll();

    // The clip a generator's source plays under its generator: a second of silence, looped.
    static const std::shared_ptr<const AudioClip>& SilentLoop();
    // The master bus's limiter (null without a device): every sample leaves within its ceiling.
    const Limiter* MasterLimiter() const { return limiter_.get(); }

    // Sets sources whose sound ended (one-shots) or whose object went inactive back to not playing, and
    // frees their channels.
    void Frame() override;

private:
    friend class AudioSource;

    // The channel the clip now plays on, or -1 (no device, or the mixer refused).
    int StartChannel(AudioSource& source, const AudioClip& clip, bool loop, float volume);
    void StopChannel(int channel);
    void SetChannelVolume(int channel, float volume);
    bool ChannelPlaying(int channel) const;
    void AddPlaying(AudioSource* source);
    void RemovePlaying(AudioSource* source);
    bool OpenDevice(const AudioSettings& settings);

    World& world_;
    bool device_ = false;
    bool ownsSubsystem_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int outputChannels_ = 0;
    uint64_t generation_ = 0;
    float masterVolume_ = 1;
    uint8_t pauses_ = 0;                       // PauseReason bits
    std::vector<AudioSource*> channelOwners_;  // by mixer channel; null when free
    std::vector<AudioSource*> playing_;
    std::unique_ptr<Limiter> limiter_;  // read on the device's thread while the device is open
};

}  // namespace engine::audio

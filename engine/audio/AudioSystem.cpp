#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/SoundGenerator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::audio {

namespace {

// SDL_mixer's device is process-wide: one system holds it, any other runs without a device.
AudioSystem* deviceHolder = nullptr;
// Counted up before use, so the first device gets 1 and never matches the 0 of an empty MixerCopy.
uint64_t deviceGenerations = 0;

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.5 gives 64, and 0.003 gives 0.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The mixer's float bus is summed without clipping; the limiter brings it within its ceiling.
void LimitBus(void* udata, Uint8* stream, int len) {
    auto* limiter = static_cast<Limiter*>(udata);
    limiter->Process({reinterpret_cast<float*>(stream), static_cast<size_t>(len) / sizeof(float)}, 2);
}

// A generator's sound in place of its channel's silence; the channel's volume applies after it.
void RunGenerator(int /*channel*/, void* stream, int len, void* udata) {
    auto& generator = *static_cast<std::shared_ptr<SoundGenerator>*>(udata);
    std::span<float> out{static_cast<float*>(stream), static_cast<size_t>(len) / sizeof(float)};
    std::fill(out.begin(), out.end(), 0.0f);
    generator->Render(out, deviceHolder ? deviceHolder->DeviceFrequency() : 44100);
}

void ReleaseGenerator(int /*channel*/, void* udata) { delete static_cast<std::shared_ptr<SoundGenerator>*>(udata); }

}  // namespace

AudioSystem::AudioSystem(World& world, AudioSettings settings) : world_(world) {
    if (!settings.openDevice) {
        log::Get("Audio").info("no audio device requested; sounds play silently on the clock");
        return;
    }
    if (deviceHolder) {
        log::Get("Audio").warn("the audio device is held by another world; running without sound");
        return;
    }
    device_ = OpenDevice(settings);
    if (device_) deviceHolder = this;
}

bool AudioSystem::OpenDevice(const AudioSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Get("Audio").warn("no audio ({}); running without sound", SDL_GetError());
        return false;
    }
    // Float samples, stereo: the bus sums without clipping, for the limiter, and generators write floats.
    if (Mix_OpenAudio(settings.frequency, AUDIO_F32SYS, 2, settings.bufferFrames) != 0) {
        log::Get("Audio").warn("cannot open the audio device ({}); running without sound", Mix_GetError());
        // Quit at the end instead: quitting now waits out SDL's ALSA device watcher, a tenth of a
        // second of start-up on a machine without a sound card.
        ownsSubsystem_ = true;
        return false;
    }
    ownsSubsystem_ = true;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &outputChannels_);
    format_ = format;
    generation_ = ++deviceGenerations;
    const int channels = Mix_AllocateChannels(std::max(settings.mixChannels, 1));
    channelOwners_.assign(static_cast<size_t>(channels), nullptr);
    Mix_MasterVolume(MixerVolume(masterVolume_));
    Mix_VolumeMusic(MixerVolume(masterVolume_));
    if (format_ == AUDIO_F32SYS && outputChannels_ == 2) {
        limiter_ = std::make_unique<Limiter>(Limiter::Settings{.sampleRate = frequency_});
        Mix_SetPostMix(LimitBus, limiter_.get());
    } else {
        log::Get("Audio").warn("the mixer gave format {:#x} with {} channels; no limiter on the master bus", format_,
                               outputChannels_);
    }
    log::Get("Audio").info("audio on '{}': {} Hz, {} output channels, {} mixer channels",
                           SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", frequency_, outputChannels_,
                           channels);
    return true;
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system (the world may drop systems before objects) just go quiet.
    for (AudioSource* s : playing_) {
        s->system_ = nullptr;
        s->Release();
    }
    playing_.clear();
    if (device_) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        deviceHolder = nullptr;
    }
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::SetMasterVolume(float volume) {
    // Stored without a device too, because EffectiveVolume() reads it.
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!device_) return;
    // The master volume scales effect channels only; the music stream has its own volume.
    Mix_MasterVolume(MixerVolume(masterVolume_));
    Mix_VolumeMusic(MixerVolume(masterVolume_));
}

void AudioSystem::SetPaused(bool paused, PauseReason reason) {
    const bool wasPaused = Paused();
    const auto bit = static_cast<uint8_t>(reason);
    pauses_ = paused ? pauses_ | bit : pauses_ & static_cast<uint8_t>(~bit);
    if (Paused() == wasPaused) return;
    const char* why = reason == PauseReason::Advert ? "advert" : "background";
    if (paused) log::Get("Audio").info("sound held ({})", why);
    else log::Get("Audio").info("sound goes on ({} ended last)", why);
    if (!device_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

const std::shared_ptr<const AudioClip>& AudioSystem::SilentLoop() {
    static const std::shared_ptr<const AudioClip> silence =
        std::make_shared<AudioClip>("silence", std::vector<float>(size_t{2} * AudioClip::kDefaultSampleRate, 0.0f), 2);
    return silence;
}

double AudioSystem::Now() const { return world_.time.UnscaledNow(); }

void AudioSystem::StopAll() {
    // Stop() removes the source from playing_, so the loop walks a copy.
    for (AudioSource* s : std::vector<AudioSource*>(playing_)) s->Stop();
}

void AudioSystem::Frame() {
    for (AudioSource* s : std::vector<AudioSource*>(playing_))
        if (!s->isPlaying() || !s->IsActiveAndEnabled()) s->Stop();
}

int AudioSystem::StartChannel(AudioSource& source, const AudioClip& clip, bool loop, float volume) {
    if (!device_) return -1;
    Mix_Chunk* chunk = clip.ChunkFor(frequency_, format_, outputChannels_, generation_);
    if (!chunk) return -1;
    auto freeChannel = [&]() -> int {
        for (size_t i = 0; i < channelOwners_.size(); ++i)
            if (!channelOwners_[i] && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
        return -1;
    };
    int channel = freeChannel();
    if (channel < 0) {
        const int grown = Mix_AllocateChannels(static_cast<int>(channelOwners_.size()) * 2);
        channelOwners_.resize(static_cast<size_t>(grown), nullptr);
        channel = freeChannel();
        if (channel < 0) return -1;
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::Get("Audio").warn("cannot play clip '{}': {}", clip.Name(), Mix_GetError());
        return -1;
    }
    // Halting the channel removes the effect, and its release frees the holder.
    if (source.generator_ && format_ == AUDIO_F32SYS && outputChannels_ == 2) {
        auto* holder = new std::shared_ptr<SoundGenerator>(source.generator_);
        if (!Mix_RegisterEffect(channel, RunGenerator, ReleaseGenerator, holder)) {
            log::Get("Audio").warn("cannot run a generator on channel {}: {}", channel, Mix_GetError());
            delete holder;
        }
    }
    if (Paused()) Mix_Pause(channel);  // started in the background: heard once the app is back
    channelOwners_[static_cast<size_t>(channel)] = &source;
    return channel;
}

void AudioSystem::StopChannel(int channel) {
    // Silent sources pass -1, which Mix_HaltChannel() would take as every channel.
    if (!device_ || channel < 0 || channel >= static_cast<int>(channelOwners_.size())) return;
    Mix_HaltChannel(channel);
    channelOwners_[static_cast<size_t>(channel)] = nullptr;
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (device_ && channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

// The check for -1 is needed because Mix_Playing(-1) counts all busy channels. A paused channel
// still counts as playing, so Frame() does not end sounds held in the background.
bool AudioSystem::ChannelPlaying(int channel) const { return device_ && channel >= 0 && Mix_Playing(channel); }

void AudioSystem::AddPlaying(AudioSource* source) {
    if (std::find(playing_.begin(), playing_.end(), source) == playing_.end()) playing_.push_back(source);
}

void AudioSystem::RemovePlaying(AudioSource* source) {
    playing_.erase(std::remove(playing_.begin(), playing_.end(), source), playing_.end());
}

}  // namespace engine::audio

#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::audio {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Master volume is left out because the mixer applies it itself.
    if (playing_ && system_) system_->SetChannelVolume(channel_, volume_);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        log::Get("Audio").warn("'{}' cannot play while inactive", gameObject().Name());
        return;
    }
    if (!clip_ && !generator_) {
        log::Get("Audio").warn("'{}' has no clip to play", gameObject().Name());
        return;
    }
    Stop();
    if (!generator_ && clip_->FrameCount() == 0) return;
    system_ = world().GetSystem<AudioSystem>();
    // A generator writes over a silent loop on its channel.
    sounding_ = generator_ ? AudioSystem::SilentLoop() : clip_;
    soundingLoop_ = loop_ || generator_;
    playing_ = true;
    startedAt_ = Clock();
    if (system_) {
        channel_ = system_->StartChannel(*this, *sounding_, soundingLoop_, volume_);
        system_->AddPlaying(this);
    }
}

void AudioSource::Stop() {
    // Makes repeated stops from OnDisable, OnDestroy and the destructor harmless.
    if (!playing_) return;
    if (system_) {
        system_->StopChannel(channel_);
        system_->RemovePlaying(this);
    }
    Release();
}

void AudioSource::Release() {
    system_ = nullptr;
    channel_ = -1;
    playing_ = false;
    sounding_.reset();
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (channel_ >= 0) return system_ && system_->ChannelPlaying(channel_);
    // Less than half a sample left counts as ended, so frame times that sum to the length with rounding
    // error end the sound on that frame.
    const double remaining = sounding_->Length() - (Clock() - startedAt_);
    // At 44100 Hz the margin is about 11 microseconds.
    return soundingLoop_ || remaining > 0.5 / sounding_->SampleRate();
}

float AudioSource::EffectiveVolume() const {
    const AudioSystem* system = system_ ? system_ : world().GetSystem<AudioSystem>();
    return volume_ * (system ? system->MasterVolume() : 1.0f);
}

double AudioSource::Clock() const { return system_ ? system_->Now() : world().time.UnscaledNow(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine::audio

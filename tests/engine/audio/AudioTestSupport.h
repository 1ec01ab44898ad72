#pragma once
// Shared pieces of the audio tests: plain clips of a known length and a world with an audio system.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "support/ScopedEnv.h"
#include "support/WorldFixture.h"

namespace audio_test {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;

// A quiet mono tone lasting exactly `seconds` (rounded to whole frames).
inline std::shared_ptr<const AudioClip> ToneClip(std::string name, double seconds, int rate = 44100) {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * static_cast<float>(std::sin(6.283185307 * 440.0 * static_cast<double>(i) / rate));
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, rate);
}

// A world on the manual clock with an audio system, with or without a device. Devices here are SDL's
// dummy driver, which plays in real time: timing checks therefore use the device-less clock.
class AudioWorld : public testing_support::WorldFixture {
protected:
    AudioSystem* audio = nullptr;

    void MakeSystem(bool device) {
        if (device) driver_.emplace("SDL_AUDIODRIVER", "dummy");  // never a real sound card from a test
        audio = &world.AddSystem<AudioSystem>(world, engine::audio::AudioSettings{.openDevice = device});
    }
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<const AudioClip> clip,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateObject(name, parent);
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }

private:
    std::optional<testing_support::ScopedEnv> driver_;  // put back after the world, and its device, are gone
};

}  // namespace audio_test

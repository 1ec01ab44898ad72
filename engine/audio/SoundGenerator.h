#pragma once
// A sound made as it plays (an engine that follows the revs, wind that follows the speed): an
// AudioSource given a generator plays it on its channel in place of a clip, under the source's volume
// and the master volume like any clip.
//
// Render runs on the audio device's thread: a generator takes its parameters from the game through
// atomics and reads nothing else of the game.
#include <span>

namespace engine::audio {

class SoundGenerator {
public:
    virtual ~SoundGenerator() = default;
    // Fills `stereo` (interleaved left, right, in [-1, 1]) with the next frames.
    virtual void Render(std::span<float> stereo, int sampleRate) = 0;
};

}  // namespace engine::audio

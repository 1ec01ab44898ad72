#pragma once
// The game's sounds, made in code at start-up: wavetable voices with ADSR envelopes, FM bells, noise
// drums, a soft limiter. The output depends on nothing but the code, so it is the same on every run.
//
// Effects: "click", "pageChange", "carChange", "star", "fail", "finish".
// Music (seamless loops, silent at both ends): "menuTune" (calm, C major), "gameTune" (driving, A minor).
#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/ClipLibrary.h"

namespace engine::audio {

class AudioClip;

class Synth {
public:
    static constexpr std::array<std::string_view, 8> kClipNames = {
        "click", "pageChange", "carChange", "star", "fail", "finish", "menuTune", "gameTune"};

    // Every clip of kClipNames.
    static ClipLibrary MakeAll();
    // One clip by name; null (and a log line) for an unknown name.
    static std::shared_ptr<AudioClip> Make(std::string_view name);

    static std::shared_ptr<AudioClip> Click();
    static std::shared_ptr<AudioClip> PageChange();
    static std::shared_ptr<AudioClip> CarChange();
    static std::shared_ptr<AudioClip> Star();
    static std::shared_ptr<AudioClip> Fail();
    static std::shared_ptr<AudioClip> Finish();
    static std::shared_ptr<AudioClip> MenuTune();
    static std::shared_ptr<AudioClip> GameTune();
};

}  // namespace engine::audio

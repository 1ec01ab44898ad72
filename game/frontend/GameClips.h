#pragma once
// The game's sounds, written as scores for the synthesiser; each clip makes its samples the first time
// it is played or read, so building them all at start-up is cheap.
//
// Effects: "click", "pageChange", "carChange", "star", "fail", "finish"; the car's "landing" (a thump,
// played louder for a harder landing) and "crash".
// Music (seamless loops, silent at both ends): "menuTune" (calm, C major), "gameTune" (driving, A minor).
#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/ClipLibrary.h"

namespace engine::audio {
class AudioClip;
}

namespace game {

class GameClips {
public:
    static constexpr std::array<std::string_view, 10> kClipNames = {
        "click", "pageChange", "carChange", "star", "fail", "finish", "menuTune", "gameTune", "landing", "crash"};

    // Every clip of kClipNames.
    static engine::audio::ClipLibrary MakeAll();
    // One clip by name; null (and a log line) for an unknown name.
    static std::shared_ptr<engine::audio::AudioClip> Make(std::string_view name);

    static std::shared_ptr<engine::audio::AudioClip> Click();
    static std::shared_ptr<engine::audio::AudioClip> PageChange();
    static std::shared_ptr<engine::audio::AudioClip> CarChange();
    static std::shared_ptr<engine::audio::AudioClip> Star();
    static std::shared_ptr<engine::audio::AudioClip> Fail();
    static std::shared_ptr<engine::audio::AudioClip> Finish();
    static std::shared_ptr<engine::audio::AudioClip> Landing();
    static std::shared_ptr<engine::audio::AudioClip> Crash();
    static std::shared_ptr<engine::audio::AudioClip> MenuTune();
    static std::shared_ptr<engine::audio::AudioClip> GameTune();
};

}  // namespace game

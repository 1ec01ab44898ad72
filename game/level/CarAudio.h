#pragma once
// The player car's own sounds: the engine, tyres and wind as one sound made as it plays (DrivingSound),
// fed each frame from the car's speed, throttle, grip and a gearbox; a thump on landing, louder for a
// harder one, and a crash on hitting a solid obstacle. Silent with the effects switch off; ducked
// while a page of the level is shown and silent while an advert is.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/DrivingSound.h"
#include "game/level/Gearbox.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::vehicle {
class CarController;
}

namespace game {

class CarAudio : public engine::Component {
public:
    static constexpr float kDrivingVolume = 0.55f;
    static constexpr float kPageDuck = 0.25f;       // the level's share while a page is shown
    static constexpr float kMinAirSeconds = 0.25f;  // a shorter hop lands without a thump

    const Gearbox& Box() const { return gearbox_; }
    const DrivingState& State() const { return state_; }
    const std::shared_ptr<DrivingSound>& Sound() const { return sound_; }
    // The thump's volume for a landing at `impactSpeed` m/s downwards (0 below a soft touch).
    static float LandingVolume(float impactSpeed);

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Contact& contact) override;

private:
    float Level() const;
    void PlayEffect(const char* clip, float volume);

    engine::Ref<engine::vehicle::CarController> car_;
    engine::Ref<engine::audio::AudioSource> driving_;
    engine::Ref<engine::audio::AudioSource> effects_[2];
    std::shared_ptr<DrivingSound> sound_ = std::make_shared<DrivingSound>();
    Gearbox gearbox_;
    DrivingState state_;
    float airSeconds_ = 0;
    float fallSpeed_ = 0;  // the fastest downward speed of this flight, m/s
    int nextEffect_ = 0;
};

}  // namespace game

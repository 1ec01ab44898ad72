#include "game/level/CarAudio.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/AdOverlay.h"
#include "engine/vehicle/CarController.h"
#include "game/frontend/GameClips.h"
#include "game/frontend/SoundManager.h"
#include "game/level/GameManager.h"

namespace game {

namespace {

const std::shared_ptr<engine::audio::AudioClip>& Clip(std::string_view name) {
    static const std::shared_ptr<engine::audio::AudioClip> landing = GameClips::Landing(), crash = GameClips::Crash();
    return name == "crash" ? crash : landing;
}

bool Shown(const engine::Ref<engine::GameObject>& page) { return page && page->ActiveInHierarchy(); }

}  // namespace

float CarAudio::LandingVolume(float impactSpeed) {
    if (impactSpeed < 1.5f) return 0;
    return std::clamp(0.2f + (impactSpeed - 1.5f) / 9.0f, 0.2f, 1.0f);
}

void CarAudio::Start() {
    car_ = gameObject().GetComponent<engine::vehicle::CarController>();
    if (car_) gearbox_ = Gearbox(car_->tuning.topSpeedKmh);
    engine::GameObject* drive = world().CreateObject("Driving Sound", &gameObject());
    auto* source = drive->AddComponent<engine::audio::AudioSource>();
    source->SetGenerator(sound_);
    source->SetVolume(kDrivingVolume);
    driving_ = source;
    for (auto& effect : effects_)
        effect = world().CreateObject("Car Effect", &gameObject())->AddComponent<engine::audio::AudioSource>();
    source->Play();
}

float CarAudio::Level() const {
    if (SoundManager::SetSound() == 0) return 0;
    engine::World& w = world();
    if (const auto* overlay = w.FindObjectOfType<engine::services::AdOverlay>(); overlay && overlay->IsOpen()) return 0;
    const GameManager* gm = GameManager::_instance();
    if (gm && (Shown(gm->pausePage) || Shown(gm->levelCompletePage) || Shown(gm->levelFailpage) ||
               Shown(gm->retryPage) || Shown(gm->helpPopup) || Shown(gm->loadingPage)))
        return kPageDuck;
    return 1;
}

void CarAudio::Update() {
    if (!car_) return;
    const float dt = world().time.DeltaTime();
    const bool grounded = car_->IsGrounded();
    const float speed = car_->SpeedKmh();
    const float throttle = car_->controllable ? std::fabs(car_->LastInput().throttle) : 0.0f;
    gearbox_.Update(speed, throttle, grounded, dt);

    // Slip: the car's sideways speed over the ground, and the handbrake's locked rear wheels.
    float slip = 0;
    if (const engine::physics::Rigidbody* body = car_->Body(); body && grounded) {
        const engine::Vec3 v = body->Velocity();
        const float sideways = std::fabs(glm::dot(v, transform().Right()));
        slip = std::clamp((sideways - 1.8f) / 6.0f, 0.0f, 1.0f);
        if (car_->LastInput().handbrake > 0.5f && speed > 15) slip = std::max(slip, 0.6f);
        // Back on the ground after a flight: a thump as hard as its fastest fall.
        if (airSeconds_ >= kMinAirSeconds) PlayEffect("landing", LandingVolume(fallSpeed_));
        airSeconds_ = 0;
        fallSpeed_ = 0;
    } else if (body) {
        airSeconds_ += dt;
        fallSpeed_ = std::max(fallSpeed_, -body->Velocity().y);
    }

    state_ = {.rpm = gearbox_.Rpm(),
              .load = gearbox_.Load(),
              .slip = slip,
              .speedKmh = speed,
              .grounded = grounded,
              .level = Level()};
    sound_->Set(state_);
    if (driving_) driving_->SetVolume(kDrivingVolume * (state_.level > 0 ? 1.0f : 0.0f));
}

void CarAudio::OnCollisionEnter(const engine::Contact& contact) {
    if (contact.other && contact.other->CompareTag("Fail")) PlayEffect("crash", 1);
}

void CarAudio::PlayEffect(const char* clip, float volume) {
    if (volume <= 0 || SoundManager::SetSound() == 0) return;
    auto& source = effects_[nextEffect_];
    nextEffect_ = (nextEffect_ + 1) % 2;
    if (!source) return;
    source->SetClip(Clip(clip));
    source->SetVolume(volume * Level());
    source->Play();
}

}  // namespace game

#include "game/level/PlayerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/frontend/SoundManager.h"
#include "game/level/FinishEffect.h"
#include "game/level/GameManager.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHandler.h"

namespace game {

using engine::GameObject;

namespace {

void PlayEffect(engine::World& world, int index) {
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlaySound(index);
}

// Entry `index` of the level's effect cameras; nullptr for an empty slot or past the end.
GameObject* EffectCam(int index) {
    LevelData* data = LevelData::_instance.Get();
    if (!data || index < 0 || index >= static_cast<int>(data->effectCams.size())) return nullptr;
    return data->effectCams[index].Get();
}

}  // namespace

// Invoke finds a method by these strings, so a name here must match the one used in the Invoke
// calls below.
PlayerScript::PlayerScript() {
    RegisterMethod("ShowLevelComplete", [this] { ShowLevelComplete(); });
    RegisterMethod("ShowLevelFail", [this] { ShowLevelFail(); });
    RegisterMethod("HideStarEffect", [this] { HideStarEffect(); });
    RegisterMethod("DisableEffectCam", [this] { DisableEffectCam(); });
}

void PlayerScript::Awake() {
    instance = this;
    rgb = gameObject().GetComponent<engine::physics::Rigidbody>();
}

void PlayerScript::OnTriggerEnter(const engine::Contact& contact) {
    GameObject& other = *contact.other;
    GameManager* gm = GameManager::_instance();
    if (other.CompareTag("AiCarTrigger")) {
        LevelData* data = LevelData::_instance.Get();
        if (!data || triggerValue >= static_cast<int>(data->effectCams.size())) return;
        GameObject* cam = EffectCam(triggerValue);
        if (!cam) {
            // An empty slot plays nothing; it is used up, so the next trigger plays the next camera.
            ++triggerValue;
            return;
        }
        cam->SetActive(true);
        world().SetTimeScale(0.3f);
        Invoke("DisableEffectCam", slowMotionCamDelay);
    } else if (other.CompareTag("Finish")) {
        if (!gm || gm->isLevelFail) return;
        gm->ReleasePedals();
        PlayEffect(world(), 5);
        gm->isLevelComplete = true;
        gm->EndRun();
        Invoke("ShowLevelComplete", 1);
        if (FinishEffect::instance) FinishEffect::instance->ShowParticleEffect();
    } else if (other.CompareTag("Park")) {
        if (gm && gm->myCar)
            if (auto* body = gm->myCar->GetComponent<engine::physics::Rigidbody>()) body->SetKinematic(true);
    } else if (other.CompareTag("Fail")) {
        LevelFail();
    } else if (other.CompareTag("Star")) {
        PlayEffect(world(), 3);
        const engine::Vec3 at = other.transform.Position();
        other.SetActive(false);
        if (LevelHandler* lh = LevelHandler::instance.Get(); lh && lh->starCollectEffect) {
            lh->starCollectEffect->SetActive(true);
            lh->starCollectEffect->transform.SetPosition(at + engine::Vec3(0, 0, -2));
        }
        Invoke("HideStarEffect", 1);
        ++starCollected;
    }
}

void PlayerScript::OnCollisionEnter(const engine::Contact& contact) {
    if (!contact.other->CompareTag("Fail")) return;
    if (rgb) rgb->SetKinematic(true);
    GameManager* gm = GameManager::_instance();
    if (gm) gm->ReleasePedals();
    if (gm && gm->rccCam) gm->rccCam->Shake(0.35f, 0.5f);  // the crash jolts the view, unless the player asked not
    if (gm && gm->retryPage) gm->retryPage->SetActive(true);
}

void PlayerScript::LevelFail() {
    PlayEffect(world(), 4);
    GameManager* gm = GameManager::_instance();
    if (!gm || gm->isLevelComplete) return;
    gm->ReleasePedals();
    Invoke("ShowLevelFail", 1);
    gm->isLevelFail = true;
    gm->EndRun();
}

void PlayerScript::ShowLevelComplete() {
    if (GameManager* gm = GameManager::_instance(); gm && gm->levelCompletePage) gm->levelCompletePage->SetActive(true);
}

void PlayerScript::ShowLevelFail() {
    if (GameManager* gm = GameManager::_instance(); gm && gm->levelFailpage) gm->levelFailpage->SetActive(true);
}

void PlayerScript::HideStarEffect() {
    if (LevelHandler* lh = LevelHandler::instance.Get(); lh && lh->starCollectEffect)
        lh->starCollectEffect->SetActive(false);
}

void PlayerScript::DisableEffectCam() {
    // Two effect triggers close together schedule two ends; the second may find the index past the
    // list, which must not be read.
    if (GameObject* cam = EffectCam(triggerValue)) cam->SetActive(false);
    // Moves on even when no camera was found, and time returns to normal speed in either case.
    ++triggerValue;
    world().SetTimeScale(1);
    if (GameManager* gm = GameManager::_instance()) gm->EnableControlls();
}

void PlayerScript::StartFromStartPos() {
    ++resets;
    GameManager* gm = GameManager::_instance();
    if (gm) gm->ReleasePedals();
    if (gm && gm->retryPage) gm->retryPage->SetActive(false);
    if (rgb) rgb->SetKinematic(false);
    if (LevelData* data = LevelData::_instance.Get(); data && data->startPos)
        transform().SetPositionAndRotation(data->startPos->transform.Position(), data->startPos->transform.Rotation());
    if (rgb) rgb->SetVelocity(engine::Vec3(0));
}

// Steadies the car in the air, except on levels marked isJumpStatic. The ray runs along the car's
// own down direction, so a hit within hitDistance means there is ground under its wheels and
// nothing is changed.
void PlayerScript::FixedUpdate() {
    if (LevelData* data = LevelData::_instance.Get(); data && data->isJumpStatic) return;
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    if (!physics || !rgb) return;
    const engine::Vec3 origin = transform().Position();
    const engine::Vec3 down = -transform().Up();
    if (physics->Raycast(origin, down, hitDistance, nullptr, false, &gameObject())) return;
    // Pitch in [0, 360): small values are level or nose down, just under 360 is nose up.
    const float pitch = transform().EulerAngles().x;
    // At a pitch of 5 the spin is stopped, before the nose drops further; at 350, nose up, or at
    // 30, already well down, the car keeps turning freely.
    if (pitch <= 10) rgb->SetAngularVelocity(engine::Vec3(0));
}

}  // namespace game

#include "game/level/CameraEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/GameManager.h"
#include "game/level/LevelData.h"

namespace game {

namespace {

// The level's effect camera at `index`; null when out of range, an empty slot, or no level is active.
engine::GameObject* EffectCamAt(int index) {
    LevelData* data = LevelData::_instance.Get();
    if (!data || index < 0 || index >= static_cast<int>(data->effectCams.size())) return nullptr;
    return data->effectCams[index].Get();
}

}  // namespace

CameraEffect::CameraEffect() {
    RegisterMethod("DisableEffectCam", [this] { DisableEffectCam(); });
}

void CameraEffect::OnTriggerEnter(const engine::Contact& contact) {
    if (!contact.other || !contact.other->CompareTag("Player")) return;
    LevelData* data = LevelData::_instance.Get();
    if (!data || triggerValue >= static_cast<int>(data->effectCams.size())) return;
    engine::GameObject* cam = EffectCamAt(triggerValue);
    if (!cam) {
        // An empty slot plays nothing; it is used up, so the next pass plays the next camera.
        ++triggerValue;
        return;
    }
    cam->SetActive(true);
    world().SetTimeScale(kSlowMotionScale);
    Invoke("DisableEffectCam", slowMotionCamDelay);
}

void CameraEffect::DisableEffectCam() {
    // Two passes close together schedule two ends; the second may find the index past the list.
    if (engine::GameObject* cam = EffectCamAt(triggerValue)) cam->SetActive(false);
    ++triggerValue;
    world().SetTimeScale(1);
    if (GameManager* gm = GameManager::_instance()) gm->EnableControlls();
}

}  // namespace game

#include "game/level/CameraEffect.h"

namespace game {

CameraEffect::CameraEffect() { RegisterMethod("DisableEffectCam", [this] { DisableEffectCam(); }); }

void CameraEffect::OnTriggerEnter(const engine::Contact&) {}
void CameraEffect::DisableEffectCam() {}

}  // namespace game

#include "game/level/IntroCamAnim.h"

namespace game {

IntroCamAnim::IntroCamAnim() {
    RegisterMethod("ShowIntroCamTargets", [this] { ShowIntroCamTargets(); });
    RegisterMethod("DisableIntroCam", [this] { DisableIntroCam(); });
}

void IntroCamAnim::Awake() { _instance = this; }
void IntroCamAnim::Start() {}
void IntroCamAnim::ShowIntroCamTargets() {}
void IntroCamAnim::ShowCamAnim() {}
void IntroCamAnim::DisableIntroCam() {}

}  // namespace game

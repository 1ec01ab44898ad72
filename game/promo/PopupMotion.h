#pragma once
// The entrance and exit the rate and share prompts share: the background fades in as the panel
// springs out of nothing, and the panel shrinks away on close.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class PopupMotion {
public:
    static void Enter(const engine::Ref<engine::GameObject>& bg, const engine::Ref<engine::GameObject>& panel);
    static void Shrink(const engine::Ref<engine::GameObject>& panel);
    static void ResetScale(const engine::Ref<engine::GameObject>& panel);
};

}  // namespace game

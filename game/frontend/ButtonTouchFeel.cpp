/*
 * Answers a press by punching the x and y scale by 0.5 over half a second and playing sound 0 if a
 * SoundManager exists.
 */
#include "game/frontend/ButtonTouchFeel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/frontend/SoundManager.h"

namespace game {

void ButtonTouchFeel::OnPointerDown(const engine::ui::PointerEvent& /*e*/) {
    engine::tween::PunchScale(gameObject(), engine::Vec3(kPunch, kPunch, 0),
                              {.duration = kPunchSeconds, .ease = engine::tween::Ease::linear});
    if (SoundManager* sound = SoundManager::Instance(world())) sound->PlaySound(0);
}

}  // namespace game

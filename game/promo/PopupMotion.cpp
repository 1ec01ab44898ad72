/*
 * Starts the scale and alpha tweens that bring a popup's background and panel in and out, skipping
 * a null object or a background without an image.
 */
#include "game/promo/PopupMotion.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

using engine::tween::Ease;

void PopupMotion::Enter(const engine::Ref<engine::GameObject>& bg, const engine::Ref<engine::GameObject>& panel) {
    engine::ui::Image* image = bg ? bg->GetComponent<engine::ui::Image>() : nullptr;
    // The zero duration sets the starting point, so the half-second fade below climbs from 0
    // whatever alpha was left before.
    if (image) engine::tween::FadeAlpha(*image, 0, 0);
    if (panel) engine::tween::ScaleFrom(*panel, engine::Vec3(0), {.duration = 1, .ease = Ease::easeOutBack});
    if (image) engine::tween::FadeAlpha(*image, 1, 0.5f);
}

void PopupMotion::Shrink(const engine::Ref<engine::GameObject>& panel) {
    if (panel) engine::tween::ScaleTo(*panel, engine::Vec3(0), {.duration = 0.2f, .ease = Ease::linear});
}

void PopupMotion::ResetScale(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    // A tween still running would overwrite the scale set next, so it is cancelled first.
    engine::tween::CancelAll(*panel);
    panel->transform.SetLocalScale(engine::Vec3(1));
}

}  // namespace game

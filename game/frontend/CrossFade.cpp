/*
 * Fades an image with two methods that schedule each other by name, so the constructor registers
 * both before Start makes the first call. OnEnable makes the image transparent at once.
 */
#include "game/frontend/CrossFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

CrossFade::CrossFade() {
    RegisterMethod("FadeIn", [this] { FadeIn(); });
    RegisterMethod("FadeOut", [this] { FadeOut(); });
}

void CrossFade::Awake() {
    thisImg = gameObject().GetComponent<engine::ui::Image>();
    if (!thisImg) engine::log::Get("UI").warn("CrossFade on '{}' finds no image", gameObject().Name());
}

void CrossFade::OnEnable() {
    if (thisImg) engine::tween::FadeAlpha(*thisImg, 0, 0, true);
}

void CrossFade::Start() { Invoke("FadeIn", startDelay); }

void CrossFade::FadeIn() {
    if (thisImg) engine::tween::FadeAlpha(*thisImg, alpha, duration, true);
    // Checked at each fade in, so clearing isLoopType ends the cycle with the image shown.
    if (isLoopType) Invoke("FadeOut", startDelay);
}

void CrossFade::FadeOut() {
    if (thisImg) engine::tween::FadeAlpha(*thisImg, 0, duration, true);
    Invoke("FadeIn", startDelay);
}

}  // namespace game

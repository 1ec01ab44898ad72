/*
 * Runs a panel's entrance whenever it is enabled: the buttons get staggered slide tweens, while
 * the fade is stepped by hand in Update until the opacity passes its end.
 */
#include "game/frontend/MoveMe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void MoveMe::OnEnable() {
    for (size_t i = 0; i < button.size(); ++i) {
        engine::GameObject* b = button[i].Get();
        if (!b) continue;
        // Button 0 starts after 0.05 s, button 2 after 0.15 s. An empty entry is skipped but still
        // uses up its turn in the stagger.
        engine::tween::MoveFromAxis(*b, engine::tween::Axis::X, static_cast<float>(x),
                                    {.duration = time,
                                     .delay = static_cast<float>(i + 1) * 0.05f,
                                     .ease = easetype,
                                     .space = engine::Space::World});
    }
    _alpha = fadeType == eFadeType::fade_in ? 0.0f : 1.0f;
    _canvasGroup = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (!_canvasGroup)
        engine::log::Get("UI").error("MoveMe on '{}' finds no opacity group to fade", gameObject().Name());
    // A 2 s fade gives 0.5 opacity per second; the test also keeps a zero duration from dividing.
    if (fadingDuration > 0) fadeSpeed = 1 / fadingDuration;
    if (_startFadeOnAwake) StartFading();
}

void MoveMe::StartFading() {
    ApplyAlpha();
    _isFading = true;
}

void MoveMe::Update() {
    if (!_isFading) return;
    const float step = world().time.DeltaTime() * fadeSpeed;
    if (fadeType == eFadeType::fade_out) {
        _alpha -= step;
        if (_alpha < 0.05f) {
            onFadeCompleted();
            return;
        }
    } else {
        _alpha += step;
        if (_alpha > 1) {
            onFadeCompleted();
            return;
        }
    }
    ApplyAlpha();
}

void MoveMe::onFadeCompleted() {
    // Cleared before the listeners run, so a fade that one of them starts is not switched off
    // again here.
    _isFading = false;
    if (onCompleteEvent.HasListeners()) onCompleteEvent.Invoke();
    ApplyAlpha();
}

void MoveMe::ApplyAlpha() {
    if (_canvasGroup) _canvasGroup->SetAlpha(_alpha);
}

}  // namespace game

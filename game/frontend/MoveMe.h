#pragma once
// A panel's entrance: each time it is shown its buttons slide in from the left one after another,
// and the panel fades in (or out) through its opacity group.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
}

namespace game {

enum class eFadeType { fade_in = 0, fade_out = 1 };

class MoveMe : public engine::Component {
public:
    int x = -1000;                                                      // fixed: world x the buttons slide in from
    float time = 0.6f;                                                  // fixed: seconds of each slide
    std::vector<engine::Ref<engine::GameObject>> button;                // slide in, in this order
    engine::tween::Ease easetype = engine::tween::Ease::easeInOutCirc;  // fixed
    float _alpha = 1;                                                   // the fade's current opacity
    bool _isFading = false;
    eFadeType fadeType = eFadeType::fade_in;
    float fadingDuration = 1;  // seconds of a whole fade; 0 or less keeps the last speed
    float fadeSpeed = 1;       // opacity per second
    bool _startFadeOnAwake = true;
    engine::ui::UiEvent onCompleteEvent;  // raised when a fade completes
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;

    void StartFading();
    void onFadeCompleted();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ApplyAlpha();
};

}  // namespace game

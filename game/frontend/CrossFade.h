#pragma once
// Fades the image on its object in after `startDelay` and, when looping, out and in again every
// `startDelay`. Fades run on real time; the waits between them are deferred calls in game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace game {

class CrossFade : public engine::Component {
public:
    CrossFade();

private:
    engine::Ref<engine::ui::Image> thisImg;  // the image on the same object, taken at creation

public:
    bool isLoopType = false;
    float alpha = 1;       // opacity of the fade in
    float duration = 1;    // seconds of each fade
    float startDelay = 1;  // seconds before the first fade in, and between the starts of fades

    void FadeIn();
    void FadeOut();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

}  // namespace game

#pragma once
// A pulse that draws the eye (the play button): from `startAfter` seconds after its first frame the
// element swings in scale to (x, y) and back, without end, on real time so it pulses on through a pause.
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace game {

class Pingpong : public engine::Component {
public:
    Pingpong();

    float x = 0.8f;  // the scale swung to
    float y = 0.8f;
    float time = 0.5f;     // seconds of one swing
    float startAfter = 2;  // game seconds from the first frame to the first swing
    engine::tween::Ease easetype = engine::tween::Ease::linear;

    void PingPongAnim();

protected:
    void Start() override;
};

}  // namespace game

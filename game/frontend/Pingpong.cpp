/*
 * Start schedules PingPongAnim by its registered name after `startAfter` seconds; that call starts
 * a single looping scale tween, so no per-frame code is needed here.
 */
#include "game/frontend/Pingpong.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

Pingpong::Pingpong() {
    RegisterMethod("PingPongAnim", [this] { PingPongAnim(); });
}

void Pingpong::Start() { Invoke("PingPongAnim", startAfter); }

void Pingpong::PingPongAnim() {
    engine::tween::ScaleTo(
        gameObject(), engine::tween::AxisValues{.x = x, .y = y},
        {.duration = time, .ease = easetype, .loop = engine::tween::LoopType::pingPong, .ignoreTimeScale = true});
}

}  // namespace game

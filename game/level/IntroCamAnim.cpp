/*
 * Flies the intro camera along a list of targets and then hands over to the countdown. Start gives
 * the camera the car camera's pose, after which ShowIntroCamTargets schedules itself again for
 * each target, with value as the next index. Past the end, an optional push along Z comes before
 * DisableIntroCam, which starts the run controller's countdown.
 */
#include "game/level/IntroCamAnim.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/level/GameManager.h"

namespace game {

namespace tween = engine::tween;

IntroCamAnim::IntroCamAnim() {
    RegisterMethod("ShowIntroCamTargets", [this] { ShowIntroCamTargets(); });
    RegisterMethod("DisableIntroCam", [this] { DisableIntroCam(); });
}

void IntroCamAnim::Awake() {
    _instance = this;
    if (introCam) introCam->SetActive(false);
}

void IntroCamAnim::Start() {
    if (introCam) {
        introCam->SetActive(true);
        if (carCam) {
            introCam->transform.SetLocalPosition(carCam->transform.LocalPosition());
            introCam->transform.SetEulerAngles(carCam->transform.EulerAngles());
        }
    } else {
        engine::log::Get("Scene").warn("intro fly-over on '{}' has no intro camera", gameObject().Name());
    }
    Invoke("ShowIntroCamTargets", kFirstStepDelay);
}

void IntroCamAnim::ShowIntroCamTargets() {
    // An empty list ends the fly-over on the first call; with three targets the fourth call ends
    // it.
    if (value >= static_cast<int>(allTargets.size())) {
        if (showLastAnim) ShowCamAnim();
        else DisableIntroCam();
        return;
    }
    const engine::Ref<engine::GameObject>& target = allTargets[value];
    if (introCam && target) {
        const engine::Transform& t = target->transform;
        const engine::Vec3 p = t.Position();
        const tween::TweenParams params{
            .duration = camMoveTime, .delay = camMoveDelay, .ease = tween::Ease::linear, .space = engine::Space::World};
        tween::RotateTo(*introCam, t.EulerAngles(), params);
        // The Y offset is subtracted, so a positive one puts the camera below the target.
        tween::MoveTo(*introCam, engine::Vec3(p.x + xOffSetText, p.y - yOffSetText, p.z), params);
    } else if (!target) {
        // An empty slot keeps the camera where it is for one step.
        engine::log::Get("Scene").warn("intro fly-over target {} is empty", value);
    }
    // Advances for an empty slot too; otherwise the same slot would come up forever and the
    // countdown would not start.
    ++value;
    Invoke("ShowIntroCamTargets", targetShowDelay);
}

void IntroCamAnim::ShowCamAnim() {
    if (introCam)
        tween::MoveToAxis(*introCam, tween::Axis::Z, introCam->transform.Position().z + kPushDistance,
                          {.duration = kPushSeconds, .ease = tween::Ease::linear});
    // Scheduled even without a camera, so that the run still gets its countdown.
    Invoke("DisableIntroCam", kPushSeconds);
}

void IntroCamAnim::DisableIntroCam() {
    GameManager* gm = GameManager::_instance();
    if (!gm) {
        engine::log::Get("Scene").error("intro fly-over ended without a run controller: no countdown");
        return;
    }
    // Both calls go to the run controller, where CountDown and the name "EnableCountDownObjs"
    // belong.
    gm->StartSequence("CountDown", gm->CountDown());
    gm->Invoke("EnableCountDownObjs", kCountDownObjsDelay);
}

}  // namespace game

#include "game/level/IntroCamAnim.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"

namespace game {

namespace tween = engine::tween;

namespace {

std::string SeenKey() { return "introSeen" + std::to_string(LevelSelection::levelNumber); }

bool AnyKeyButBack(const engine::Input& in) {
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
        if (static_cast<engine::Key>(k) != engine::Key::Escape && in.GetKeyDown(static_cast<engine::Key>(k)))
            return true;
    return false;
}

}  // namespace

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
    seenBefore_ = engine::store::Prefs::GetInt(SeenKey(), 0) == 1;
    Invoke("ShowIntroCamTargets", kFirstStepDelay);
}

void IntroCamAnim::Update() {
    if (!Skippable()) return;
    const engine::Input& in = world().input;
    bool tapped = in.PointerDown();
    for (const engine::Touch& t : in.Touches()) tapped = tapped || t.phase == engine::TouchPhase::Began;
    if (tapped || AnyKeyButBack(in)) Skip();
}

void IntroCamAnim::Skip() {
    if (ended_) return;
    CancelInvoke();
    if (introCam) tween::CancelAll(*introCam);
    DisableIntroCam();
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
    if (ended_) return;
    ended_ = true;
    engine::store::Prefs::SetInt(SeenKey(), 1);
    GameManager* gm = GameManager::_instance();
    if (!gm) {
        engine::log::Get("Scene").error("intro fly-over ended without a run controller: no countdown");
        return;
    }
    gm->StartSequence("CountDown", gm->CountDown());
    gm->Invoke("EnableCountDownObjs", kCountDownObjsDelay);
}

}  // namespace game

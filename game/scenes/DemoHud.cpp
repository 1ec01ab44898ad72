/*
 * Watches the run's outcome each frame and reacts once when it leaves Running: message, sound,
 * confetti or a frozen car, and the report. Two flags divide the work: ended_ is cleared by each
 * restart, while reported_ stays set so later runs cannot overwrite the first result.
 */
#include "game/scenes/DemoHud.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "game/scenes/RunOutcome.h"
#include "game/state/RunReport.h"

namespace game {

DemoHud::DemoHud() {
    RegisterMethod("Restart", [this] { Restart(); });
}

void DemoHud::Start() {
    if (!reported_) RunReport::Set("outcome", "running");
}

void DemoHud::Restart() {
    // A manual restart during the autopilot's delay would otherwise be followed by the pending
    // one, throwing the car back again mid-run.
    CancelInvoke("Restart");
    ended_ = false;
    if (car) {
        // A failed run left the body kinematic; without this the car would stay frozen after its
        // reset.
        if (auto* body = car->gameObject().GetComponent<engine::physics::Rigidbody>()) body->SetKinematic(false);
        car->ResetTo(startPosition, startRotation);
    }
    if (outcome) outcome->Reset();
    if (autopilot) autopilot->SetLine(autopilot->line);
    if (celebration) celebration->SetActive(false);
    if (statusLabel) statusLabel->SetText("");
}

void DemoHud::Update() {
    if (world().input.GetKeyDown(engine::Key::R)) Restart();
    if (car && speedLabel)
        speedLabel->SetText(std::to_string(static_cast<int>(std::lround(car->SpeedKmh()))) + " km/h");
    // Without the ended_ check the ending would replay every frame, restarting the sound and
    // scheduling further restarts.
    if (!outcome || ended_ || outcome->Result() == game::RunOutcome::State::Running) return;

    ended_ = true;
    const bool complete = outcome->IsComplete();
    if (statusLabel) statusLabel->SetText(complete ? "FINISH!" : "FELL OFF! Press R");
    if (effects) {
        effects->SetClip(complete ? finishClip : failClip);
        effects->Play();
    }
    if (complete && celebration) celebration->SetActive(true);
    // A fallen car is caught in the fail volume rather than dropping out of the world under the valley.
    if (!complete && car)
        if (auto* body = car->gameObject().GetComponent<engine::physics::Rigidbody>()) body->SetKinematic(true);
    if (!reported_) {
        reported_ = true;
        RunReport::Set("outcome", outcome->ResultName());
        RunReport::Set("outcomeSeconds", outcome->EndTime());
        // The report still gets a position when no car is set: the origin.
        const engine::Vec3 p = car ? car->transform().Position() : engine::Vec3(0);
        RunReport::Set("carPosition", nlohmann::json::array({p.x, p.y, p.z}));
    }
    if (autopilot) Invoke("Restart", restartDelay);
}

}  // namespace game

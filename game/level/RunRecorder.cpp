#include "game/level/RunRecorder.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/CarController.h"
#include "game/state/RunReport.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Scene"); }
}  // namespace

void RunRecorder::Awake() { car_ = gameObject().GetComponent<engine::vehicle::CarController>(); }

void RunRecorder::OnEnable() {
    current = this;
    if (replay) {
        if (auto* car = car_.Get()) car->SetInputProvider(this);
        RunReport::Set("replayOf", replayFile);
        RunReport::Set("replayVerified", false);
    }
}

void RunRecorder::OnDisable() {
    if (auto* car = car_.Get(); car && car->InputProvider() == this) car->SetInputProvider(nullptr);
}

void RunRecorder::OnDestroy() {
    // A run left before its end (home, retry, quitting) still leaves its recording where it was asked.
    if (step_ > 0) Finish();
    if (current.Get() == this) current = nullptr;
}

RunRecorder::Status RunRecorder::Now() const {
    Status s;
    if (status) s = status();
    else s.started = true;
    return s;
}

void RunRecorder::Hash(const engine::Vec3& position, const engine::Quat& rotation) {
    const float values[7] = {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z};
    char bytes[sizeof values];
    std::memcpy(bytes, values, sizeof values);
    hash_ = HashBytes(std::string_view(bytes, sizeof bytes), hash_);
}

engine::vehicle::CarInput RunRecorder::ProvideInput(const engine::vehicle::CarController&) {
    if (!replay || finished_ || step_ >= replay->inputs.size()) return {};
    const RunInput& in = replay->inputs[step_];
    // The reset came between two steps in the recorded run; here, at the start of the step after it.
    if (in.reset && resetCar) resetCar();
    return in.ToCarInput();
}

void RunRecorder::FixedUpdate() {
    engine::vehicle::CarController* car = car_.Get();
    engine::physics::Rigidbody* body = car ? car->Body() : nullptr;
    if (finished_ || !body) return;
    if (step_ == 0) {
        rec_ = header;
        rec_.inputs.clear();
        rec_.poses.clear();
        resetsSeen_ = resets ? resets() : 0;
    }
    const Status s = Now();
    const int resetCount = resets ? resets() : 0;
    const bool reset = resetCount != resetsSeen_;
    resetsSeen_ = resetCount;
    // A replay's "GO" is the recording's: its countdown's frames may have fallen otherwise.
    if (replay) rec_.goStep = replay->goStep;
    else if (rec_.goStep < 0 && s.started) rec_.goStep = static_cast<int>(step_);
    rec_.inputs.push_back(RunInput::From(car->LastInput(), reset));
    const engine::Vec3 position = body->Position();
    const engine::Quat rotation = body->Rotation();
    Hash(position, rotation);
    if (step_ % RunRecording::kPoseEvery == 0) rec_.poses.push_back({position, rotation});
    ++step_;
    const bool ended = s.outcome != RunRecording::Outcome::Running;
    const bool replayed = replay && step_ >= replay->inputs.size();
    if (ended || replayed || step_ >= RunRecording::kMaxSteps) Finish();
}

bool RunRecorder::Finish() {
    if (finished_) return !writeFailed_;
    finished_ = true;
    const Status s = Now();
    rec_.outcome = s.outcome;
    rec_.stars = s.stars;
    const std::size_t steps = rec_.inputs.size();
    const std::size_t go = rec_.goStep >= 0 ? static_cast<std::size_t>(rec_.goStep) : steps;
    rec_.runMillis =
        static_cast<uint32_t>((steps - std::min(go, steps)) * 1000 / static_cast<std::size_t>(header.stepRate));
    rec_.pathHash = hash_;
    RunReport::Set("runSeconds", rec_.runMillis / 1000.0);
    if (!RunReport::Fields().contains("stars")) RunReport::Set("stars", rec_.stars);
    if (!recordFile.empty()) {
        std::string why;
        if (rec_.Write(recordFile, why)) {
            Log().info("run recorded to {} ({} steps, {})", recordFile, rec_.inputs.size(), rec_.OutcomeName());
        } else {
            writeFailed_ = true;
            Log().error("cannot write the run's recording to {}: {}", recordFile, why);
        }
    }
    if (replay) {
        const RunRecording& want = *replay;
        verified_ = rec_.inputs.size() == want.inputs.size() && rec_.outcome == want.outcome &&
                    rec_.stars == want.stars && rec_.runMillis == want.runMillis && rec_.pathHash == want.pathHash;
        RunReport::Set("replayVerified", verified_);
        if (verified_)
            Log().info("replay of {} verified: {}, {} stars, {:.3f} s", replayFile, rec_.OutcomeName(), rec_.stars,
                       rec_.runMillis / 1000.0);
        else
            Log().warn(
                "replay of {} differs from its recording: {} after {} steps (recorded {} after {}), {} stars "
                "({}), {:.3f} s ({:.3f} s), path {}",
                replayFile, rec_.OutcomeName(), rec_.inputs.size(), want.OutcomeName(), want.inputs.size(), rec_.stars,
                want.stars, rec_.runMillis / 1000.0, want.runMillis / 1000.0,
                rec_.pathHash == want.pathHash ? "the same" : "not the same");
    }
    if (onFinished) onFinished(rec_);
    return !writeFailed_;
}

bool RunRecorder::FinishCurrent() {
    RunRecorder* r = current.Get();
    return !r || r->step_ == 0 || r->Finish();
}

}  // namespace game

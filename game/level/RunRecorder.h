#pragma once
// Records the run of the car it sits on, one entry per physics step: the controls the car used, a
// reset to the start when there was one, the pose every few steps and a hash of the exact path.
// The recording ends at the step that first sees the run complete or failed, or when the program
// quits. Added to a car after its CarController and PlayerScript, so it sees each step's controls.
//
// With `replay` set it also drives: it is the car's input provider and gives back the recorded
// controls step by step (a recorded reset puts the car on the start again); when the recorded steps
// are used up the run is compared with the recording (outcome, stars, time, path hash), and the
// report says whether they agree. The run's time is counted in steps from the step of "GO" (the
// recording's, in a replay), so a run recorded in a window replays to the same time headless.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CarInput.h"
#include "game/level/RunRecording.h"

namespace engine::vehicle {
class CarController;
}

namespace game {

class RunRecorder : public engine::Component, public engine::vehicle::CarInputProvider {
public:
    // What the run's rules say now.
    struct Status {
        RunRecording::Outcome outcome = RunRecording::Outcome::Running;
        int stars = 0;
        bool started = false;  // "GO" has been given
    };

    static inline engine::Ref<RunRecorder> current;  // the recorder of the car that drives now

    RunRecording header;                         // level, hashes, car and game version of the run
    std::function<Status()> status;              // the run's rules; unset: running, started at once
    std::function<void()> resetCar;              // puts the car on the start (a recorded reset)
    std::function<int()> resets;                 // how many times the car was put on the start so far
    std::shared_ptr<const RunRecording> replay;  // drive this recording
    std::string replayFile;                      // its name, for the report
    std::string recordFile;                      // where to write the recording; empty: nowhere
    // Told of every finished recording (the best runs keep it when it beats theirs).
    std::function<void(const RunRecording&)> onFinished;

    bool Finished() const { return finished_; }
    const RunRecording& Recording() const { return rec_; }
    // Ends the recording now (the program quits) when the run has not ended; false when the
    // recording could not be written where asked.
    bool Finish();
    // Ends the current recorder's recording, if any (the program calls it before its report).
    static bool FinishCurrent();
    // True when the run replayed `replay` to the bit; set once the replay has ended.
    bool Verified() const { return verified_; }

    engine::vehicle::CarInput ProvideInput(const engine::vehicle::CarController& car) override;
    // The recording holds the locked steps too (as no input): the replay's steps are the recorded ones
    // wherever the countdown's frames fell.
    bool DrivesWhileLocked() const override { return true; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Status Now() const;
    void Hash(const engine::Vec3& position, const engine::Quat& rotation);

    engine::Ref<engine::vehicle::CarController> car_;
    RunRecording rec_;
    std::size_t step_ = 0;
    int resetsSeen_ = 0;
    bool finished_ = false, writeFailed_ = false, verified_ = false;
    uint64_t hash_ = HashBytes({});
};

}  // namespace game

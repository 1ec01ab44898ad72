#pragma once
// The test track's heads-up display and referee: speed, how the run ended, a celebration at the
// finish, and a restart from the start (button, R key, or by itself when the autopilot drives).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio
namespace engine::ui {
class Text;
}
namespace engine::vehicle {
class CarController;
class Autopilot;
}  // namespace engine::vehicle

namespace game {

class RunOutcome;

class DemoHud : public engine::Component {
public:
    DemoHud();

    // Set by the scene builder.
    engine::Ref<engine::vehicle::CarController> car;
    engine::Ref<game::RunOutcome> outcome;
    engine::Ref<engine::vehicle::Autopilot> autopilot;  // empty when the player drives
    engine::Ref<engine::ui::Text> speedLabel;
    engine::Ref<engine::ui::Text> statusLabel;
    engine::Ref<engine::GameObject> celebration;  // inactive; shown at the finish
    engine::Ref<engine::audio::AudioSource> effects;
    std::shared_ptr<const engine::audio::AudioClip> finishClip, failClip;
    engine::Vec3 startPosition{0};
    engine::Quat startRotation{1, 0, 0, 0};
    float restartDelay = 4.0f;  // seconds after the end of an autopilot run

    void Restart();

protected:
    void Start() override;
    void Update() override;

private:
    bool reported_ = false;  // the first ending of the run is the one the report keeps
    bool ended_ = false;
};

}  // namespace game

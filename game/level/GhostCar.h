#pragma once
// The ghost: a see-through copy of a recorded run's car that drives the run's poses from "GO", in
// step with the player's run (the same game clock, slow motion included), between the recorded poses
// where a frame falls between them. It has no collider and no sound, so the player's run is the same
// with or without it. Before "GO" it waits where the run started; past the end it stays at the finish.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/RunRecording.h"

namespace engine {
class GameObject;
}

namespace game {

class GhostCar : public engine::Component {
public:
    // The run to race, asked once the level's car is on the start; nullptr: no ghost.
    std::function<std::shared_ptr<const RunRecording>()> choose;
    // Dresses `body` as car `car` looks (visuals only).
    std::function<void(engine::GameObject& body, int car)> dress;
    float opacity = 0.45f;

    const RunRecording* Run() const { return run_.get(); }
    engine::GameObject* Body() const { return body_.Get(); }

protected:
    void LateUpdate() override;

private:
    void Build();

    std::shared_ptr<const RunRecording> run_;
    bool chosen_ = false;
    engine::Ref<engine::GameObject> body_;
};

}  // namespace game

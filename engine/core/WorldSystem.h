#pragma once
// A facility that takes part in the frame without being a component (physics, tweens, audio, UI).
// Systems run in the order they were added and outlive scene loads.

namespace engine {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // After every component's FixedUpdate of one fixed step: the physics steps and sends contacts.
    virtual void FixedStep(float /*dt*/) {}
    // Right after input is read, before any component moment of the frame (UI hit testing).
    virtual void BeginFrame() {}
    // After Update, deferred calls and sequences: tweens advance here.
    virtual void Frame() {}
    // After LateUpdate: things that follow the final poses of the frame.
    virtual void LateFrame() {}
    // Before the objects of a scene are destroyed for a scene load.
    virtual void BeforeSceneUnload() {}
    // After a new scene was built and its objects woke.
    virtual void AfterSceneLoad() {}
};

}  // namespace engine

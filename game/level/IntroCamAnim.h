#pragma once
// The level's intro fly-over: the intro camera starts at the car camera's pose, visits each target
// (a step every `targetShowDelay`, the first 2 s after its first frame), optionally pushes 20 m along
// world z for 5 s, and then starts the run controller's countdown.
//
// With the initial values and k targets (F = first frame): target i is started at F + 2 + 2i and
// reached 1 s later; the countdown starts at F + 2 + 2k, or 5 s later with the final push.
//
// A level whose intro the player has seen to its end before ("introSeen<n>" in the store) lets a tap
// or a key (not the back key) cut the fly-over short: the countdown starts at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class IntroCamAnim : public engine::Component {
public:
    static constexpr float kFirstStepDelay = 2;
    static constexpr float kPushDistance = 20;
    static constexpr float kPushSeconds = 5;
    static constexpr float kCountDownObjsDelay = 1.2f;

    IntroCamAnim();

    static inline engine::Ref<IntroCamAnim> _instance;  // the active level's intro, if it has one

    engine::Ref<engine::GameObject> introCam;                 // carries the intro camera
    std::vector<engine::Ref<engine::GameObject>> allTargets;  // visited in list order
    engine::Ref<engine::GameObject> carCam;                   // the intro starts from its pose
    float targetShowDelay = 2;
    int xOffSetText = 5;  // added to a target's world x
    int yOffSetText = 2;  // taken from a target's world y
    float camMoveTime = 0.5f;
    float camMoveDelay = 0.5f;
    int value = 0;              // the next target
    bool showLastAnim = false;  // end with the final push

    void ShowIntroCamTargets();
    void ShowCamAnim();
    void DisableIntroCam();
    // Ends the fly-over now (the countdown follows as at its end); nothing once it has ended.
    void Skip();
    bool Ended() const { return ended_; }
    bool Skippable() const { return seenBefore_ && !ended_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool ended_ = false;
    bool seenBefore_ = false;
};

}  // namespace game

#pragma once
// An animation state machine for procedural models: each state plays a looping clip that moves named
// parts of the model (child objects) away from their rest pose; named triggers fire transitions,
// which cross-fade to the next clip over a short blend. Everything runs in game time, so it slows
// with slow motion and stands still at time scale 0.
//
//   auto* anim = bird->AddComponent<Animator>();
//   anim->AddState(flapClip);      // the first state added is the default
//   anim->AddState(glideClip);
//   anim->AddTransition({.from = "Glide", .to = "Flap", .trigger = "FlyMode"});
//   anim->SetTrigger("FlyMode");   // taken on the next update
//
// A trigger that no transition of the current state takes stays set until one does (after a later
// state change, say), and is then used up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace engine::anim {

// A pose of one part at a time of the clip: an offset from its rest position, and Euler degrees
// applied after its rest rotation. Angles interpolate as numbers, so 0 to 360 is one full turn.
struct Key {
    float time = 0;
    Vec3 position{0};
    Vec3 euler{0};
};

struct Channel {
    std::string part;       // a descendant of the animated object, by name ("Body/Wing L" names a path)
    std::vector<Key> keys;  // by time, the first at 0; the pose between keys is interpolated
};

struct Clip {
    std::string name;
    float length = 1;  // seconds; the clip loops
    std::vector<Channel> channels;

    // The pose of `channel` at `time` (any time: it wraps into the loop).
    static Key Sample(const Channel& channel, float time, float length);
};

struct Transition {
    std::string from;  // empty: from any state other than `to`
    std::string to;
    std::string trigger;
    float blend = 0.2f;  // seconds of cross-fade
};

class Animator : public Component {
public:
    float speed = 1;  // multiplies game time

    // The state's name is its clip's name. The first state added is where the machine starts.
    void AddState(Clip clip);
    void AddTransition(Transition transition);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    const std::string& CurrentState() const;
    // Seconds into the current state's clip, and whether a cross-fade is under way.
    float StateTime() const { return time_; }
    bool InTransition() const { return blendLength_ > 0; }

    // Advances by `seconds` of animation time and poses the parts (Update does it with the frame).
    void Advance(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    struct Bound {
        Ref<Transform> transform;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
    };
    struct State {
        Clip clip;
        std::vector<int> parts;  // index into bound_ per channel, -1 when the part is missing
    };
    int FindState(std::string_view name) const;
    int BindPart(const std::string& path);
    void TakeTransition();
    void Pose();

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::vector<Bound> bound_;
    int current_ = -1, previous_ = -1;
    float time_ = 0, previousTime_ = 0;
    float blend_ = 0, blendLength_ = 0;  // time into the cross-fade, and its length (0: none)
    bool boundReady_ = false;
};

}  // namespace engine::anim

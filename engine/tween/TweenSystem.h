#pragma once
// Runs every tween of a world: add it once with world.AddSystem<TweenSystem>(); the functions of
// Tween.h find it through the object's world. Tweens advance in the frame's tween phase (after Update,
// deferred calls and sequences), on game time or, when asked, on real time.
//
// Rules that the game relies on:
// - A tween created during a frame starts counting on the next one: its clock starts at the call.
// - A "to" tween reads its start value when its delay is over; a "from" tween jumps to its from value at
//   the call and animates back to the value the object had then (its "set" value).
// - Tweens on one object run side by side. When a tween begins to drive a channel (position, rotation,
//   scale, or one keyed value such as an image's alpha) it takes over the axes it drives from the older
//   tweens of that channel; a tween left with no axes ends without its onComplete. A "to" tween begins
//   when its delay is over (a move queued to follow another does not cut it short), a "from" tween at
//   the call. A punch shakes on top of the other tweens of its channel instead of replacing them.
//   A "from" tween or a punch started while an older one is running animates towards the older one's
//   resting value, so replaying an entrance or punching repeatedly never shifts the set value.
// - A tween whose object was destroyed ends quietly. Tweens run on while their object is inactive.
// - With reduced motion on (a player's comfort choice, for every world), nothing slides, swings or
//   bounces: a position, rotation or scale tween lands on its end value when its delay is over (a punch
//   on its resting value) and onComplete still runs; a looping one does not start (it returns 0).
//   Value tweens (fades) run as asked. Turned on while such tweens run, it lands them on the next frame
//   and stops the looping ones where they rest.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/tween/TweenParams.h"

namespace engine {
class World;
}

namespace engine::tween {

using TweenId = uint64_t;  // 0 is no tween

enum class Channel : uint8_t { Position, Rotation, Scale, Value };
enum class Mode : uint8_t {
    To,     // from the current value to `value`
    From,   // from `value` to the current value
    Punch,  // a shake of size `value` about the current value, ending on it
};

inline constexpr uint8_t kAxisX = 1;
inline constexpr uint8_t kAxisY = 2;
inline constexpr uint8_t kAxisZ = 4;
inline constexpr uint8_t kAllAxes = kAxisX | kAxisY | kAxisZ;

// One tween as the functions of Tween.h describe it; game code normally does not build these.
struct TweenDef {
    GameObject* target = nullptr;  // required for transform channels; optional owner of a Value tween
    Channel channel = Channel::Position;
    Mode mode = Mode::To;
    uint8_t axes = kAllAxes;  // the axes written; the others are left as they are
    Vec3 value{0};            // target, from value or punch size; Euler degrees for rotation
    // Value channel: `set` receives the value; the start is `valueFrom` or, when unset, `get()`.
    std::function<float()> get;
    std::function<void(float)> set;
    std::optional<float> valueFrom;
    const void* key = nullptr;  // Value tweens of one non-null key take over from each other
    TweenParams params;
};

class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // `world` is the world this system was added to (the target's world for object tweens).
    TweenId Add(World& world, TweenDef def);
    bool Cancel(TweenId id);  // false when it had already ended
    void CancelAll(const GameObject& object);
    bool IsRunning(TweenId id) const;
    size_t Count() const;  // running tweens
    size_t CountOn(const GameObject& object) const;

    void Frame() override;

    static void SetReducedMotion(bool on);
    static bool ReducedMotion();

private:
    struct Tween;
    void Begin(Tween& t);
    void Apply(Tween& t, float fraction);
    void TakeOver(const Tween& by);
    Vec3 RestingValueFor(const Tween& t, Vec3 current) const;
    Vec3 Read(const Tween& t) const;
    void Write(const Tween& t, const Vec3& value);
    void Sweep();

    World* world_ = nullptr;                      // known from the first tween on
    std::vector<std::unique_ptr<Tween>> tweens_;  // creation order; stable addresses for callbacks
    TweenId nextId_ = 1;
};

}  // namespace engine::tween

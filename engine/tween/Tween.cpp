#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine::tween {
namespace {

TweenSystem& SystemOf(World& world) {
    TweenSystem* system = world.GetSystem<TweenSystem>();
    SKY_ASSERT(system != nullptr, "tweens need world.AddSystem<TweenSystem>()");
    return *system;
}

// What value means depends on the mode: the goal for To, the starting point for From, the size of
// the swing for Punch.
TweenId Start(GameObject& object, Channel channel, Mode mode, uint8_t axes, const Vec3& value, TweenParams params) {
    TweenDef def;
    def.target = &object;
    def.channel = channel;
    def.mode = mode;
    def.axes = axes;
    def.value = value;
    def.params = std::move(params);
    return SystemOf(object.world()).Add(object.world(), std::move(def));
}

// Tests whether an axis was given, not its number, so {.x = 0} does drive X to 0.
uint8_t AxesOf(const AxisValues& v) {
    return static_cast<uint8_t>((v.x ? kAxisX : 0) | (v.y ? kAxisY : 0) | (v.z ? kAxisZ : 0));
}

// The zeros for missing axes are placeholders: the mask from AxesOf keeps them from being written.
Vec3 ValuesOf(const AxisValues& v) { return Vec3(v.x.value_or(0), v.y.value_or(0), v.z.value_or(0)); }

AxisValues OneAxis(Axis axis, float value) {
    AxisValues v;
    (axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z) = value;
    return v;
}

}  // namespace

TweenId MoveTo(GameObject& object, const Vec3& position, TweenParams params) {
    return Start(object, Channel::Position, Mode::To, kAllAxes, position, std::move(params));
}
// Only the axes given are contested: a move on Y leaves a running move on X alone, while the Vec3
// overload takes over all three.
TweenId MoveTo(GameObject& object, const AxisValues& position, TweenParams params) {
    return Start(object, Channel::Position, Mode::To, AxesOf(position), ValuesOf(position), std::move(params));
}
TweenId MoveToAxis(GameObject& object, Axis axis, float value, TweenParams params) {
    return MoveTo(object, OneAxis(axis, value), std::move(params));
}
// When another move is already under way, this one ends where that move would have come to rest,
// not at the position of the moment.
TweenId MoveFrom(GameObject& object, const Vec3& position, TweenParams params) {
    return Start(object, Channel::Position, Mode::From, kAllAxes, position, std::move(params));
}
TweenId MoveFrom(GameObject& object, const AxisValues& position, TweenParams params) {
    return Start(object, Channel::Position, Mode::From, AxesOf(position), ValuesOf(position), std::move(params));
}
TweenId MoveFromAxis(GameObject& object, Axis axis, float value, TweenParams params) {
    return MoveFrom(object, OneAxis(axis, value), std::move(params));
}

TweenId ScaleTo(GameObject& object, const Vec3& scale, TweenParams params) {
    return Start(object, Channel::Scale, Mode::To, kAllAxes, scale, std::move(params));
}
TweenId ScaleTo(GameObject& object, const AxisValues& scale, TweenParams params) {
    return Start(object, Channel::Scale, Mode::To, AxesOf(scale), ValuesOf(scale), std::move(params));
}
TweenId ScaleFrom(GameObject& object, const Vec3& scale, TweenParams params) {
    return Start(object, Channel::Scale, Mode::From, kAllAxes, scale, std::move(params));
}
TweenId ScaleFrom(GameObject& object, const AxisValues& scale, TweenParams params) {
    return Start(object, Channel::Scale, Mode::From, AxesOf(scale), ValuesOf(scale), std::move(params));
}

TweenId RotateTo(GameObject& object, const Vec3& eulerDegrees, TweenParams params) {
    return Start(object, Channel::Rotation, Mode::To, kAllAxes, eulerDegrees, std::move(params));
}

TweenId PunchScale(GameObject& object, const Vec3& amount, float duration) {
    return PunchScale(object, amount, TweenParams{.duration = duration});
}
// A zero amount drops the axis from the mask, so a punch already running on that axis goes on.
// Punches replace only other punches; a ScaleTo keeps running beneath.
TweenId PunchScale(GameObject& object, const Vec3& amount, TweenParams params) {
    const auto axes = static_cast<uint8_t>((amount.x != 0 ? kAxisX : 0) | (amount.y != 0 ? kAxisY : 0) |
                                           (amount.z != 0 ? kAxisZ : 0));
    // The amount is added to the resting scale: with linear ease, 0.2 on a scale of 1 peaks at
    // about 1.2.
    return Start(object, Channel::Scale, Mode::Punch, axes, amount, std::move(params));
}

TweenId Value(GameObject& owner, float from, float to, std::function<void(float)> setter, TweenParams params) {
    TweenDef def;
    def.target = &owner;
    def.channel = Channel::Value;
    // A float travels in the x of the vector; the setter receives x alone.
    def.value = Vec3(to, 0, 0);
    def.valueFrom = from;
    def.set = std::move(setter);
    def.params = std::move(params);
    return SystemOf(owner.world()).Add(owner.world(), std::move(def));
}

// With no owner, neither an object's destruction nor CancelAll ends it. What the setter captures
// must stay valid until the tween finishes or is cancelled by its id.
TweenId Value(World& world, float from, float to, std::function<void(float)> setter, TweenParams params) {
    TweenDef def;
    def.channel = Channel::Value;
    def.value = Vec3(to, 0, 0);
    def.valueFrom = from;
    def.set = std::move(setter);
    def.params = std::move(params);
    return SystemOf(world).Add(world, std::move(def));
}

TweenId ValueTo(GameObject& owner, const void* key, std::function<float()> getter, std::function<void(float)> setter,
                float to, TweenParams params) {
    TweenDef def;
    def.target = &owner;
    def.channel = Channel::Value;
    def.value = Vec3(to, 0, 0);
    // The key is an identity, compared for equality only. valueFrom stays unset, so the start
    // comes from the getter.
    def.key = key;
    def.get = std::move(getter);
    def.set = std::move(setter);
    def.params = std::move(params);
    return SystemOf(owner.world()).Add(owner.world(), std::move(def));
}

TweenId FadeAlpha(GameObject& owner, const void* key, const std::function<Vec4()>& getColor,
                  std::function<void(const Vec4&)> setColor, float alpha, float duration, bool ignoreTimeScale) {
    SKY_CHECK_RETURN(getColor && setColor, "a fade needs a colour getter and setter", 0);
    auto getter = [getColor] { return getColor().w; };
    auto setter = [getColor, setColor = std::move(setColor)](float a) {
        Vec4 c = getColor();
        c.w = a;
        setColor(c);
    };
    return ValueTo(owner, key, std::move(getter), std::move(setter), alpha,
                   TweenParams{.duration = duration, .ignoreTimeScale = ignoreTimeScale});
}

void CancelAll(GameObject& object) { SystemOf(object.world()).CancelAll(object); }

// Unlike the calls that start or cancel, this accepts a world without a TweenSystem and answers
// false. A zero-length tween still counts until the system's next Frame has run its onComplete.
bool IsTweening(const GameObject& object) {
    const TweenSystem* system = object.world().GetSystem<TweenSystem>();
    return system != nullptr && system->CountOn(object) > 0;
}

}  // namespace engine::tween

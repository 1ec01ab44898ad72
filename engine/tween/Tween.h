#pragma once
// The tweens game code starts. Every function needs a TweenSystem in the object's world
// (world.AddSystem<TweenSystem>()) and returns an id for TweenSystem::Cancel / IsRunning.
//
//   tween::MoveFromAxis(*panel, tween::Axis::X, -2000, {.duration = 0.5f});
//   tween::ScaleFrom(*popup, Vec3(0), {.duration = 0.5f, .ease = Ease::easeOutBack});
//   tween::ScaleTo(*pulse, tween::AxisValues{.x = 0.8f, .y = 0.8f},
//                  {.duration = 0.5f, .loop = LoopType::pingPong, .ignoreTimeScale = true});
//   tween::FadeAlpha(*image, 1, 0.5f);
//
// "To" tweens start from the value the object has when their delay is over; "from" tweens jump to
// their from value at the call and go back to the value the object had then. TweenSystem.h has the
// rules for several tweens on one object.
#include <concepts>
#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenParams.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

enum class Axis { X, Y, Z };

// Some axes of a vector; the missing ones are left as the object has them.
struct AxisValues {
    std::optional<float> x{}, y{}, z{};
};

// Position, in params.space (world by default).
TweenId MoveTo(GameObject& object, const Vec3& position, TweenParams params = {});
TweenId MoveTo(GameObject& object, const AxisValues& position, TweenParams params = {});
TweenId MoveToAxis(GameObject& object, Axis axis, float value, TweenParams params = {});
TweenId MoveFrom(GameObject& object, const Vec3& position, TweenParams params = {});
TweenId MoveFrom(GameObject& object, const AxisValues& position, TweenParams params = {});
TweenId MoveFromAxis(GameObject& object, Axis axis, float value, TweenParams params = {});

// Local scale.
TweenId ScaleTo(GameObject& object, const Vec3& scale, TweenParams params = {});
TweenId ScaleTo(GameObject& object, const AxisValues& scale, TweenParams params = {});
TweenId ScaleFrom(GameObject& object, const Vec3& scale, TweenParams params = {});
TweenId ScaleFrom(GameObject& object, const AxisValues& scale, TweenParams params = {});

// Euler degrees in params.space; each angle turns the short way round.
TweenId RotateTo(GameObject& object, const Vec3& eulerDegrees, TweenParams params = {});

// Swings the local scale out by about `amount` and back, settling on the scale it started from; axes
// with a zero amount are left alone. The ease reshapes the time of the swing (linear: even).
TweenId PunchScale(GameObject& object, const Vec3& amount, float duration);
TweenId PunchScale(GameObject& object, const Vec3& amount, TweenParams params);

// A float from `from` to `to`, handed to `setter` every frame. The owner's destruction ends it.
TweenId Value(GameObject& owner, float from, float to, std::function<void(float)> setter, TweenParams params = {});
TweenId Value(World& world, float from, float to, std::function<void(float)> setter, TweenParams params = {});

// A float from its current value (read when the delay is over) to `to`. A later ValueTo of the same
// `key` takes over from the value reached so far.
TweenId ValueTo(GameObject& owner, const void* key, std::function<float()> getter, std::function<void(float)> setter,
                float to, TweenParams params = {});

// Cross-fade of a colour's alpha (rgb untouched), keyed by `key`: a new fade of the same key takes over
// from the alpha reached so far. Duration 0 sets the alpha at once.
TweenId FadeAlpha(GameObject& owner, const void* key, const std::function<Vec4()>& getColor,
                  std::function<void(const Vec4&)> setColor, float alpha, float duration, bool ignoreTimeScale = false);

// The same for any component with `Vec4 Color() const` and `SetColor(Vec4)`: ui::Image, ui::Text and
// every other ui::Graphic. The fade ends quietly with the object; a removed component is no longer written.
template <class Graphic>
requires requires(Graphic& g, const Vec4& c) {
    { g.Color() } -> std::convertible_to<Vec4>;
    g.SetColor(c);
    g.gameObject();
}
TweenId FadeAlpha(Graphic& graphic, float alpha, float duration, bool ignoreTimeScale = false) {
    Ref<Graphic> ref(&graphic);  // the image may go before its object does
    return FadeAlpha(
        graphic.gameObject(), &graphic, [ref] { return ref ? Vec4(ref->Color()) : Vec4(0); },
        [ref](const Vec4& c) {
            if (ref) ref->SetColor(c);
        },
        alpha, duration, ignoreTimeScale);
}

// Ends every tween of the object (and value tweens it owns) without their onComplete.
void CancelAll(GameObject& object);
bool IsTweening(const GameObject& object);

}  // namespace engine::tween

#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::tween {
namespace {

// Frame times are floats summed into a double clock: 30 frames of 1/60 s may fall a hair short of
// 0.5 s. Anything this close to a boundary counts as on it.
constexpr double kEpsilon = 1e-6;

float ShortestTurn(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

struct TweenSystem::Tween {
    TweenId id = 0;
    TweenDef def;
    Ref<GameObject> target;
    bool bound = false;  // had an object: ends when it dies
    uint64_t createdFrame = 0;
    double clock = 0;       // seconds since the call, on the tween's clock (delay included)
    bool begun = false;     // start and end values are known
    bool finished = false;  // ended at the call already; onComplete runs in the next tween phase
    bool dead = false;
    Vec3 start{0};
    Vec3 end{0};

    bool IsPunch() const { return def.mode == Mode::Punch; }
    // Where the channel comes to rest when this tween is left to run out.
    Vec3 Resting() const { return IsPunch() || def.params.loop != LoopType::none ? start : end; }
    bool Live() const { return !dead && !finished && (!bound || target.IsValid()); }
};

namespace {
bool reducedMotion = false;
}  // namespace

void TweenSystem::SetReducedMotion(bool on) { reducedMotion = on; }
bool TweenSystem::ReducedMotion() { return reducedMotion; }

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenId TweenSystem::Add(World& world, TweenDef def) {
    SKY_CHECK_RETURN(world_ == nullptr || world_ == &world, "a TweenSystem serves one world", 0);
    SKY_CHECK_RETURN(def.channel == Channel::Value || def.target != nullptr, "a transform tween needs an object", 0);
    SKY_CHECK_RETURN(def.channel != Channel::Value || def.set, "a value tween needs a setter", 0);
    SKY_CHECK_RETURN(def.target == nullptr || &def.target->world() == &world, "the object lives in another world", 0);
    world_ = &world;

    TweenParams& p = def.params;
    if (!(p.duration >= 0) || !std::isfinite(p.duration)) {
        log::Get("Tween").warn("duration {} is not a length of time; using 0", p.duration);
        p.duration = 0;
    }
    if (!(p.delay >= 0) || !std::isfinite(p.delay)) {
        log::Get("Tween").warn("delay {} is not a length of time; using 0", p.delay);
        p.delay = 0;
    }

    const bool still = reducedMotion && def.channel != Channel::Value;
    if (still) {
        if (p.loop != LoopType::none) return 0;  // a pulse has no end to land on
        p.duration = 0;
    }

    auto owned = std::make_unique<Tween>();
    Tween& t = *owned;
    t.id = nextId_++;
    t.bound = def.target != nullptr;
    t.target = Ref<GameObject>(def.target);
    t.createdFrame = world.time.FrameCount();
    t.def = std::move(def);
    tweens_.push_back(std::move(owned));

    // A from tween shows its from value at once, through its delay (unless it may not move, when it
    // begins and lands in one go); an undelayed tween begins now, so it takes over at the call and a
    // zero-length one lands at once.
    if ((t.def.mode == Mode::From && !still) || t.def.params.delay <= 0) Begin(t);
    if (t.def.params.delay <= 0 && t.def.params.duration <= 0) {
        Apply(t, 1);
        t.finished = true;
    }
    return t.id;
}

bool TweenSystem::Cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) {
            const bool wasLive = t->Live();
            t->dead = true;
            return wasLive;
        }
    return false;
}

void TweenSystem::CancelAll(const GameObject& object) {
    for (auto& t : tweens_)
        if (t->bound && t->target.Get() == &object) t->dead = true;
}

bool TweenSystem::IsRunning(TweenId id) const {
    for (const auto& t : tweens_)
        if (t->id == id) return t->Live() || (t->finished && !t->dead);
    return false;
}

size_t TweenSystem::Count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const auto& t) { return t->Live() || (t->finished && !t->dead); }));
}

size_t TweenSystem::CountOn(const GameObject& object) const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return (t->Live() || (t->finished && !t->dead)) && t->bound && t->target.Get() == &object;
    }));
}

void TweenSystem::Frame() {
    if (world_ == nullptr || tweens_.empty()) return;
    const uint64_t frame = world_->time.FrameCount();
    const float scaled = world_->time.DeltaTime();
    const float unscaled = world_->time.UnscaledDeltaTime();

    auto complete = [](Tween& t) {
        t.dead = true;
        auto callback = std::move(t.def.params.onComplete);
        if (callback) callback();  // may add or cancel tweens: indices and addresses stay valid
    };

    // By index: callbacks may append tweens, which wait for the next frame anyway.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        if (t.bound && !t.target.IsValid()) {
            t.dead = true;
            continue;
        }
        if (t.finished) {
            complete(t);
            continue;
        }
        if (t.createdFrame == frame) continue;  // its clock started during this frame

        const TweenParams& p = t.def.params;
        t.clock += p.ignoreTimeScale ? unscaled : scaled;
        if (t.clock + kEpsilon < p.delay) continue;
        if (!t.begun) {
            Begin(t);
            if (t.dead) continue;
        }

        if (reducedMotion && t.def.channel != Channel::Value) {
            // Motion was reduced while this one ran: a pulse stops where it rests, the rest lands now.
            if (p.loop != LoopType::none) {
                Write(t, t.Resting());
                t.dead = true;
            } else {
                Apply(t, 1);
                complete(t);
            }
            continue;
        }
        float fraction = 1;
        bool done = true;
        if (p.duration > 0) {
            const double passes = std::max(0.0, t.clock - p.delay) / p.duration;
            switch (p.loop) {
                case LoopType::none:
                    done = passes + kEpsilon >= 1;
                    fraction = done ? 1 : static_cast<float>(passes);
                    break;
                case LoopType::loop:
                    done = false;
                    fraction = static_cast<float>(passes - std::floor(passes));
                    break;
                case LoopType::pingPong: {
                    done = false;
                    const double pass = std::floor(passes);
                    const auto frac = static_cast<float>(passes - pass);
                    fraction = static_cast<int64_t>(pass) % 2 == 0 ? frac : 1 - frac;
                    break;
                }
            }
        }
        Apply(t, fraction);
        if (done) complete(t);
    }
    Sweep();
}

void TweenSystem::Begin(Tween& t) {
    t.begun = true;
    const TweenDef& s = t.def;
    const Vec3 current = Read(t);
    switch (s.mode) {
        case Mode::To:
            t.start = current;
            t.end = current;
            if (s.channel == Channel::Value) {
                t.start.x = s.valueFrom.value_or(current.x);
                t.end.x = s.value.x;
            } else {
                for (int a = 0; a < 3; ++a) {
                    if (!(s.axes & (1 << a))) continue;
                    // Rotations turn each angle the short way round, so 350 -> 10 is +20 degrees.
                    t.end[a] = s.channel == Channel::Rotation ? current[a] + ShortestTurn(s.value[a] - current[a])
                                                              : s.value[a];
                }
            }
            TakeOver(t);
            break;
        case Mode::From: {
            const Vec3 rest = RestingValueFor(t, current);
            TakeOver(t);
            t.end = rest;
            t.start = rest;
            for (int a = 0; a < 3; ++a)
                if (s.axes & (1 << a))
                    t.start[a] =
                        s.channel == Channel::Rotation ? rest[a] - ShortestTurn(rest[a] - s.value[a]) : s.value[a];
            if (s.channel == Channel::Value) t.start.x = s.valueFrom.value_or(s.value.x);
            Apply(t, 0);
            break;
        }
        case Mode::Punch:
            t.start = t.end = RestingValueFor(t, current);
            TakeOver(t);
            break;
    }
}

void TweenSystem::Apply(Tween& t, float fraction) {
    Vec3 value;
    if (t.IsPunch()) {
        value = t.start + t.def.value * Evaluate(Ease::punch, Evaluate(t.def.params.ease, fraction));
    } else {
        value = t.start + (t.end - t.start) * Evaluate(t.def.params.ease, fraction);
    }
    Write(t, value);
}

namespace {

// Two tweens compete for a channel when they drive the same thing of the same object (or the same
// keyed value) and are of one kind: a punch shakes on top of a moving scale, it does not replace it.
bool Competes(const TweenDef& a, const TweenDef& b, const GameObject* objA, const GameObject* objB) {
    if (a.channel != b.channel) return false;
    if ((a.mode == Mode::Punch) != (b.mode == Mode::Punch)) return false;
    if (a.channel == Channel::Value) return a.key != nullptr && a.key == b.key;
    return objA != nullptr && objA == objB;
}

}  // namespace

Vec3 TweenSystem::RestingValueFor(const Tween& t, Vec3 current) const {
    for (const auto& o : tweens_) {
        if (o.get() == &t || !o->Live() || !o->begun) continue;
        if (!Competes(o->def, t.def, o->target.Get(), t.target.Get())) continue;
        const Vec3 rest = o->Resting();
        const uint8_t shared = o->def.axes & t.def.axes;
        for (int a = 0; a < 3; ++a)
            if (shared & (1 << a)) current[a] = rest[a];
    }
    return current;
}

void TweenSystem::TakeOver(const Tween& by) {
    for (auto& o : tweens_) {
        if (o.get() == &by || !o->Live() || !o->begun) continue;
        if (!Competes(o->def, by.def, o->target.Get(), by.target.Get())) continue;
        o->def.axes &= static_cast<uint8_t>(~by.def.axes);
        if (o->def.axes == 0) o->dead = true;
    }
}

Vec3 TweenSystem::Read(const Tween& t) const {
    const TweenDef& s = t.def;
    if (s.channel == Channel::Value) return Vec3(s.get ? s.get() : s.valueFrom.value_or(0.0f), 0, 0);
    const Transform& tr = t.target->transform;
    const bool local = s.params.space == Space::Self;
    switch (s.channel) {
        case Channel::Position: return local ? tr.LocalPosition() : tr.Position();
        case Channel::Rotation: return local ? tr.LocalEulerAngles() : tr.EulerAngles();
        case Channel::Scale: return tr.LocalScale();
        case Channel::Value: break;
    }
    return Vec3(0);
}

void TweenSystem::Write(const Tween& t, const Vec3& value) {
    const TweenDef& s = t.def;
    if (s.channel == Channel::Value) {
        s.set(value.x);
        return;
    }
    // Only the driven axes change; the others keep whatever the game or other tweens gave them.
    Vec3 merged = Read(t);
    for (int a = 0; a < 3; ++a)
        if (s.axes & (1 << a)) merged[a] = value[a];
    Transform& tr = t.target->transform;
    const bool local = s.params.space == Space::Self;
    switch (s.channel) {
        case Channel::Position: local ? tr.SetLocalPosition(merged) : tr.SetPosition(merged); break;
        case Channel::Rotation: local ? tr.SetLocalEulerAngles(merged) : tr.SetEulerAngles(merged); break;
        case Channel::Scale: tr.SetLocalScale(merged); break;
        case Channel::Value: break;
    }
}

void TweenSystem::Sweep() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

}  // namespace engine::tween

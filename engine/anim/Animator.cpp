#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::anim {

namespace {

// A named descendant, depth first; nullptr when there is none.
Transform* FindDescendant(Transform& from, std::string_view name) {
    for (Transform* child : from.Children()) {
        if (child->gameObject().Name() == name) return child;
        if (Transform* t = FindDescendant(*child, name)) return t;
    }
    return nullptr;
}

}  // namespace

Key Clip::Sample(const Channel& channel, float time, float length) {
    const std::vector<Key>& keys = channel.keys;
    if (keys.empty()) return {};
    if (keys.size() == 1 || !(length > 0)) return keys.front();
    float t = std::fmod(time, length);
    if (t < 0) t += length;
    // The segment holding t; after the last key the pose runs on to the first one at `length`.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    const Key& a = keys[i];
    const bool wraps = i + 1 == keys.size();
    const Key& b = wraps ? keys.front() : keys[i + 1];
    const float end = wraps ? length : b.time;
    const float span = end - a.time;
    const float f = span > 1e-6f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
    Key out;
    out.time = t;
    out.position = a.position + (b.position - a.position) * f;
    // Wrapping to the first key means a full loop: angles that went round come back as the first key's
    // angles plus the turns made, so a spinning part keeps turning forwards.
    Vec3 to = b.euler;
    if (wraps) to += glm::round((a.euler - keys.front().euler) / 360.0f) * 360.0f;
    out.euler = a.euler + (to - a.euler) * f;
    return out;
}

void Animator::AddState(Clip clip) {
    State s;
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
    if (current_ < 0) current_ = 0;
    boundReady_ = false;
}

void Animator::AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) { std::erase(triggers_, name); }

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[current_].clip.name : kNone;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].clip.name == name) return static_cast<int>(i);
    return -1;
}

int Animator::BindPart(const std::string& path) {
    Transform* t = &transform();
    if (path.find('/') == std::string::npos) {
        t = FindDescendant(*t, path);
    } else {
        size_t begin = 0;
        while (t && begin <= path.size()) {
            const size_t end = std::min(path.find('/', begin), path.size());
            t = t->Find(std::string_view(path).substr(begin, end - begin));
            begin = end + 1;
        }
    }
    if (!t) {
        log::Get("Scene").warn("animation on '{}': no part named '{}'", gameObject().Name(), path);
        return -1;
    }
    for (size_t i = 0; i < bound_.size(); ++i)
        if (bound_[i].transform.Get() == t) return static_cast<int>(i);
    bound_.push_back({t, t->LocalPosition(), t->LocalRotation()});
    return static_cast<int>(bound_.size()) - 1;
}

void Animator::Start() {
    // Rest poses are taken once the scene has placed every part.
    if (!boundReady_) Advance(0);
}

void Animator::Update() { Advance(world().time.DeltaTime() * speed); }

void Animator::Advance(float seconds) {
    if (current_ < 0) return;
    if (!boundReady_) {
        for (State& s : states_) {
            s.parts.clear();
            for (const Channel& c : s.clip.channels) s.parts.push_back(BindPart(c.part));
        }
        boundReady_ = true;
    }
    TakeTransition();
    time_ += seconds;
    if (blendLength_ > 0) {
        previousTime_ += seconds;
        blend_ += seconds;
        if (blend_ >= blendLength_) {
            blendLength_ = 0;
            previous_ = -1;
        }
    }
    Pose();
}

// At most one transition a step: the first, in the order they were added, whose trigger is set and
// which leaves the current state. Its trigger is used up; the others stay set.
void Animator::TakeTransition() {
    const std::string& now = states_[current_].clip.name;
    for (const Transition& t : transitions_) {
        if (t.to == now || !(t.from.empty() || t.from == now) || !IsTriggerSet(t.trigger)) continue;
        const int to = FindState(t.to);
        if (to < 0) continue;
        ResetTrigger(t.trigger);
        previous_ = current_;
        previousTime_ = time_;
        current_ = to;
        time_ = 0;
        blend_ = 0;
        blendLength_ = std::max(t.blend, 0.0f);
        if (blendLength_ == 0) previous_ = -1;
        return;
    }
}

void Animator::Pose() {
    // Every bound part gets rest + the current clip's offset, cross-faded from the previous clip's.
    struct Offset {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
    };
    std::vector<Offset> now(bound_.size()), before(bound_.size());
    auto sample = [&](int stateIndex, float time, std::vector<Offset>& out) {
        const State& s = states_[stateIndex];
        for (size_t c = 0; c < s.clip.channels.size(); ++c) {
            const int part = s.parts[c];
            if (part < 0) continue;
            const Key k = Clip::Sample(s.clip.channels[c], time, s.clip.length);
            out[part] = {k.position, math::FromEuler(k.euler)};
        }
    };
    sample(current_, time_, now);
    const bool fading = previous_ >= 0 && blendLength_ > 0;
    if (fading) sample(previous_, previousTime_, before);
    const float w = fading ? std::clamp(blend_ / blendLength_, 0.0f, 1.0f) : 1.0f;
    for (size_t i = 0; i < bound_.size(); ++i) {
        Transform* t = bound_[i].transform.Get();
        if (!t) continue;
        const Vec3 p = fading ? before[i].position + (now[i].position - before[i].position) * w : now[i].position;
        const Quat q = fading ? glm::slerp(before[i].rotation, now[i].rotation, w) : now[i].rotation;
        t->SetLocalPosition(bound_[i].restPosition + p);
        t->SetLocalRotation(bound_[i].restRotation * q);
    }
}

}  // namespace engine::anim

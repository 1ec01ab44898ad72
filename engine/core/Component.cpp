#include "engine/core/Component.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return object_->transform; }
World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Counted before the early return below, so enabling a component that is not yet awake or sits
    // on an inactive object moves the epoch too; disabling never does.
    if (enabled) ++world().livenessEpoch_;
    // awoken_ is tested first, so SetEnabled(false) in a constructor returns before the null
    // object_ is read.
    if (!awoken_ || destroyed_ || !object_->ActiveInHierarchy()) return;
    if (enabled) world().RaiseEnable(this);
    else world().RaiseDisable(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

// A name already in the table gets the new callable in place, so names stay unique.
void Component::RegisterMethod(std::string name, std::function<void()> method) {
    if (!methods_) methods_ = std::make_unique<std::vector<std::pair<std::string, std::function<void()>>>>();
    for (auto& [n, m] : *methods_) {
        if (n == name) {
            m = std::move(method);
            return;
        }
    }
    methods_->emplace_back(std::move(name), std::move(method));
}

bool Component::HasMethod(std::string_view method) const {
    if (!methods_) return false;
    return std::any_of(methods_->begin(), methods_->end(), [&](const auto& p) { return p.first == method; });
}

bool Component::CallMethod(std::string_view method) {
    if (methods_) {
        for (auto& [n, m] : *methods_) {
            if (n == method) {
                // Copy: the method may register methods and reallocate the table.
                auto fn = m;
                fn();
                // Return at once: after the call the loop's iterators and references may dangle.
                return true;
            }
        }
    }
    log::Get("Scene").error("'{}' on object '{}' has no method named '{}'", typeid(*this).name(), object_->Name(),
                            method);
    return false;
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    world().ScheduleInvoke(this, method, Time::Seconds(delaySeconds), -1);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    // Invoke passes -1 as its repeat; the clamp turns a negative interval, say -1, into 0, so the
    // two stay distinct.
    world().ScheduleInvoke(this, method, Time::Seconds(delaySeconds), Time::Seconds(std::max(0.0f, repeatSeconds)));
}

void Component::CancelInvoke(std::string_view method) { world().CancelInvokes(this, method, false); }
// The flag, not the empty name, tells this apart from CancelInvoke("").
void Component::CancelInvoke() { world().CancelInvokes(this, {}, true); }
bool Component::IsInvoking(std::string_view method) const { return world().HasInvoke(this, method, false); }
bool Component::IsInvoking() const { return world().HasInvoke(this, {}, true); }

void Component::StartSequence(std::string name, Sequence sequence) {
    world().StartSequenceFor(this, std::move(name), std::move(sequence));
}
void Component::StopSequence(std::string_view name) { world().StopSequences(this, name, false); }
void Component::StopAllSequences() { world().StopSequences(this, {}, true); }
bool Component::IsSequenceRunning(std::string_view name) const { return world().HasSequence(this, name); }

}  // namespace engine

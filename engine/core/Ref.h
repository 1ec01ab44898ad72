#pragma once
// A reference to a scene object or component that knows when its target was destroyed.
// Objects and components own a shared LifeToken; destroying them clears `alive`, and every Ref sees it.
#include <cstddef>
#include <memory>

#include "engine/core/Assert.h"

namespace engine {

struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->lifeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.Get()), life_(target_ ? target_->lifeToken() : nullptr) {}

    // False once the target was destroyed ("missing or destroyed").
    bool IsValid() const { return target_ != nullptr && life_->alive; }
    explicit operator bool() const { return IsValid(); }
    T* Get() const { return IsValid() ? target_ : nullptr; }
    T* operator->() const {
        SKY_ASSERT(IsValid(), "use of a destroyed or empty reference");
        return target_;
    }
    T& operator*() const { return *operator->(); }

    // Two references are equal when both are empty/destroyed or both point at the same live target.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsValid(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

// A reference that also keeps a component's memory after the component was destroyed, so its plain
// fields stay readable from a static after its scene was unloaded (the car chosen in the menu, read by
// the level). Only plain fields: its object, transform and world are gone. IsValid() tells whether the
// component still lives. The component is freed with the last Retained that holds it.
template <class T>
class Retained {
public:
    Retained() = default;
    Retained(std::nullptr_t) {}
    Retained(T* target) : target_(target ? std::static_pointer_cast<T>(target->shared_from_this()) : nullptr) {}

    bool IsValid() const { return target_ && target_->lifeToken()->alive; }
    explicit operator bool() const { return IsValid(); }
    // Whether anything is held, alive or not.
    bool HasValue() const { return target_ != nullptr; }
    T* Get() const { return target_.get(); }
    T* operator->() const {
        SKY_ASSERT(target_ != nullptr, "use of an empty retained reference");
        return target_.get();
    }

private:
    std::shared_ptr<T> target_;
};

}  // namespace engine

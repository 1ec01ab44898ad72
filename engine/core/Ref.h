#pragma once
// A reference to a scene object or component that knows when its target was destroyed.
// Objects and components own a shared LifeToken; destroying them clears `alive`, and every Ref sees it.
// The token is all a Ref shares: the World alone owns objects and components.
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

}  // namespace engine

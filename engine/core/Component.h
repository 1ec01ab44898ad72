#pragma once
// Base of every behaviour. The World calls the moments below, in this order for one component:
//   Awake (once, when its object is first active in the hierarchy), OnEnable (each time it becomes
//   active), Start (once, at the start of the next frame, before its first Update), Update, LateUpdate,
//   FixedUpdate (each 0.02 s of game time), OnTriggerEnter / OnCollisionEnter, OnDisable (each time it
//   becomes inactive), OnDestroy; OnApplicationPause when the app goes to the background and back.
// Components of the world run in the order they were created.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;

// What a trigger or collision contact tells each side about the other.
struct Contact {
    GameObject* other = nullptr;  // valid for the duration of the call
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 relativeVelocity{0};
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    std::shared_ptr<LifeToken> lifeToken() const { return life_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Deferred calls of methods registered by name. The delay counts game (scaled) seconds; a pending
    // call keeps running while the object is inactive and dies with the component. Several pending
    // calls of one name coexist.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;
    // Calls a registered method at once; false (and a log line) when no method has that name.
    bool CallMethod(std::string_view method);
    bool HasMethod(std::string_view method) const;

    // Timed sequences. The sequence runs at once up to its first wait. It stops when its object is
    // deactivated or destroyed; starting one on an inactive object is refused (logged).
    void StartSequence(std::string name, Sequence sequence);
    void StopSequence(std::string_view name);  // every running sequence of that name
    void StopAllSequences();
    bool IsSequenceRunning(std::string_view name) const;

protected:
    // Makes `method` callable by name (Invoke, CallMethod). Usually done in the constructor.
    void RegisterMethod(std::string name, std::function<void()> method);

    // The per-frame moments a class does not override cost nothing: AddComponent sees from the class
    // which ones it overrides, and the world calls only those. An override may call these defaults.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class World;
    friend class GameObject;

    GameObject* object_ = nullptr;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    std::unique_ptr<std::vector<std::pair<std::string, std::function<void()>>>> methods_;
    // The per-frame moments of a component's class, one bit each, in the world's order of moments.
    static constexpr uint8_t kMovesOnFixedUpdate = 1, kMovesOnUpdate = 2, kMovesOnLateUpdate = 4;
    // Which per-frame moments class T overrides. Only a name that is plainly the empty default counts as
    // not overridden; one the check cannot see (an override under T's own private or protected access,
    // an ambiguous name) counts as overridden, since calling a default costs a call while skipping an
    // override would lose it.
    template <class T>
    static constexpr uint8_t MomentsOf() {
        using Default = void (Component::*)();
        uint8_t moments = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Default>; })
            moments |= kMovesOnFixedUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Default>; }) moments |= kMovesOnUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Default>; })
            moments |= kMovesOnLateUpdate;
        return moments;
    }
    uint8_t moments_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledRaised_ = false;  // OnEnable raised and not yet matched by OnDisable
    bool buildWake_ = false;      // created inside a build: wakes when the build ends
};

}  // namespace engine

#pragma once
// The host: owns every object, runs the frame, the clock, deferred calls, timed sequences and scene loads.
// Everything runs on the main thread.
//
// One frame (Step):
//   input -> Start of components new since the last frame -> fixed steps (FixedUpdate, then physics and
//   its contacts) -> Update -> due deferred calls -> due sequences -> tweens -> LateUpdate -> destroy
//   flush -> pending scene load. Rendering follows, outside the world.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Input input;

    // --- the frame -------------------------------------------------------------------------------
    // Advances the clock by `unscaledSeconds` of real time and runs one frame.
    void Step(double unscaledSeconds);
    void SetTimeScale(float scale) { time.SetTimeScale(scale); }

    // --- objects ---------------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Removed at the end of the frame (with its children): OnDisable, then OnDestroy.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // At once: no further moments, GetComponent no longer finds it; memory goes at the frame's end.
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);  // marks the object's root

    // Active objects only, in creation order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->destroyed_ && (includeInactive || c->gameObject().ActiveInHierarchy()))
                if (auto* t = ComponentCast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->destroyed_ && (includeInactive || c->gameObject().ActiveInHierarchy()))
                if (auto* t = ComponentCast<T>(c)) out.push_back(t);
        return out;
    }
    size_t ObjectCount() const;
    std::vector<GameObject*> RootObjects() const;

    // While a build runs, new components wake only when it ends, so a builder can set their fields and
    // references first (as a scene file would). Builds nest: inside a scene build nothing wakes until
    // the whole scene is built, so a builder must not rely on Awake having run when its own Build returns.
    void BeginBuild();
    void EndBuild();
    void Build(const std::function<void()>& builder) {
        BeginBuild();
        builder();
        EndBuild();
    }

    // --- scenes ----------------------------------------------------------------------------------
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    // Loaded at the end of the current frame; the last request of a frame wins. Unknown scenes are
    // logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Replaces the scene right now (start-up, tests). Not from inside a moment.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // How many scenes were loaded so far: a frame loop tells a frame that loaded one by it.
    uint64_t SceneLoads() const { return sceneLoads_; }
    int ActiveSceneBuildIndex() const;
    bool HasScene(std::string_view name) const;

    // --- systems ---------------------------------------------------------------------------------
    // Systems are set up before the first frame: Step walks their list, so one added from inside a
    // frame would change it under the walk.
    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        SKY_ASSERT(!inFrame_, "World::AddSystem called from inside a frame; add systems before stepping");
        if (S* existing = GetSystem<S>(); !SKY_CHECK(existing == nullptr, "the world already has this system"))
            return *existing;
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systems_.push_back(std::move(s));
        systemIndex_[std::type_index(typeid(S))] = &ref;
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(S)));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // --- contacts (sent by the physics) --------------------------------------------------------------
    void SendTriggerEnter(GameObject& to, const Contact& contact);
    void SendCollisionEnter(GameObject& to, const Contact& contact);

    // --- application -----------------------------------------------------------------------------
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return appPaused_; }
    // A request: the caller goes on, the frame loop ends after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // --- introspection (debug overlay, tests) --------------------------------------------------
    size_t PendingInvokeCount() const;
    size_t RunningSequenceCount() const;

private:
    friend class Component;
    friend class GameObject;

    struct InvokeEntry {
        Component* target;
        std::shared_ptr<LifeToken> life;  // the target's: a call never reaches a destroyed component
        std::string method;
        double due;
        double repeat;  // < 0: once
        uint64_t order;
        bool cancelled = false;
    };
    struct SequenceEntry {
        Component* owner;
        std::string name;
        Sequence::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    // Component side
    void RegisterComponent(Component* c);
    void Wake(Component* c);  // Awake once, then OnEnable if enabled
    void RaiseEnable(Component* c);
    void RaiseDisable(Component* c);
    void ScheduleInvoke(Component* c, std::string_view method, double delay, double repeat);
    void CancelInvokes(const Component* c, std::string_view method, bool all);
    bool HasInvoke(const Component* c, std::string_view method, bool all) const;
    void StartSequenceFor(Component* c, std::string name, Sequence seq);
    void StopSequences(const Component* c, std::string_view name, bool all);
    void StopSequencesOfObject(const GameObject* o);
    bool HasSequence(const Component* c, std::string_view name) const;
    void Resume(SequenceEntry& e);
    static void EndSequence(SequenceEntry& e);
    enum Moment { kFixedUpdate, kUpdate, kLateUpdate, kMomentCount };
    template <class Fn>
    void ForEachStarted(Moment moment, Fn&& fn);

    // Object side
    void RefreshActive(GameObject* root);
    void MarkDestroy(GameObject* o);
    void DestroyNow(GameObject* o);
    void DestroyComponentNow(Component* c);

    // Frame phases
    void RunStarts();
    void RunInvokes();
    void RunSequences();
    void FlushDestroyed();
    void DropDeadPointers();
    void SendContact(GameObject& to, const Contact& contact, void (Component::*moment)(const Contact&));
    void ApplySceneLoad();
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int index) const;
    void SwitchScene(const SceneEntry& scene);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; nullptr where one was destroyed
    // Per frame moment, the components whose class overrides it, in creation order. Each remembers
    // the liveness epoch at which it was last found not running (hidden, disabled, not started), so
    // the frame passes over it without touching it until something may have woken a component.
    struct Mover {
        Component* component;
        uint64_t dormantAt = 0;
    };
    std::vector<Mover> movers_[kMomentCount];
    // Bumped whenever a component may have begun to run: started, enabled, or its object shown.
    uint64_t livenessEpoch_ = 1;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> builtComponents_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<std::unique_ptr<Component>> detachedComponents_;  // destroyed at once, freed at the flush
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;  // stable addresses: sequences start sequences
    std::vector<InvokeEntry>* runningInvokes_ = nullptr;     // the batch being called, so cancels reach it
    std::vector<Component*> componentDestroyQueue_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::map<std::type_index, WorldSystem*> systemIndex_;
    std::optional<const SceneEntry*> pendingScene_;
    std::string activeScene_;
    uint64_t sceneLoads_ = 0;
    uint64_t invokeOrder_ = 0;
    double nextInvokeDue_ = 0;  // no deferred call is due before this
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
    bool deadInvokes_ = false;  // destroyed components left calls in invokes_
    bool appPaused_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool inFrame_ = false;
};

}  // namespace engine

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Game clocks are sums of frame times: allow for rounding when comparing a due time with "now".
constexpr double kTimeEpsilon = 1e-9;

// The object and its descendants, parents before children, in child order.
void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* child : o->transform.Children()) CollectSubtree(&child->gameObject(), out);
}
}  // namespace

World::World() = default;

World::~World() {
    tearingDown_ = true;
    for (auto& o : objects_)
        if (!o->transform.Parent()) Destroy(o.get());
    FlushDestroyed();
    for (auto& e : sequences_) EndSequence(*e);
    sequences_.clear();
    // Systems go last: components may still talk to them (a collider leaving the physics) while dying.
    while (!systems_.empty()) systems_.pop_back();
}

// --- the frame -------------------------------------------------------------------------------------

template <class Fn>
void World::ForEachStarted(Moment moment, Fn&& fn) {
    // Index loop over a growing vector: components created during the loop have not started, so they
    // are skipped by the check anyway; destroyed ones are skipped until the flush drops them.
    // A level holds far more components on hidden pages and detail versions than running ones: those
    // found dormant are passed over by their mark alone until the epoch moves.
    std::vector<Mover>& list = movers_[moment];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (list[i].dormantAt == livenessEpoch_) continue;
        Component* c = list[i].component;
        if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->object_->activeInHierarchy_) {
            list[i].dormantAt = livenessEpoch_;
            continue;
        }
        fn(c);  // may add components, so `list` may move: no reference into it is held across the call
    }
}

void World::Step(double unscaledSeconds) {
    SKY_CHECK_RETURN(!inFrame_, "World::Step called from inside a frame");
    inFrame_ = true;
    const double udt = std::clamp(unscaledSeconds, 0.0, Time::kMaxFrameTime);
    time.frameCount_++;
    time.unscaledDeltaTime_ = udt;
    time.unscaledNow_ += udt;
    time.deltaTime_ = udt * time.timeScale_;
    time.now_ += time.deltaTime_;

    // Input first, so every moment of the frame sees the same keys; UI hit testing right after it.
    input.BeginFrame();
    for (auto& s : systems_) s->BeginFrame();

    // First-frame moments before any step, so a component's Start precedes its first FixedUpdate.
    RunStarts();

    // Fixed steps follow game time; none at time scale 0. Beyond the cap the surplus is dropped, so a
    // stall slows the game down rather than making it spiral.
    time.fixedAccumulator_ += time.deltaTime_;
    const double fixedDt = Time::kFixedDeltaTime;
    int steps = 0;
    while (time.fixedAccumulator_ + kTimeEpsilon >= fixedDt && steps < Time::kMaxFixedStepsPerFrame) {
        time.fixedAccumulator_ -= fixedDt;
        time.fixedTime_ += fixedDt;
        time.inFixedStep_ = true;
        ForEachStarted(kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
        // The physics steps after the per-step moments and sends its contacts.
        for (auto& s : systems_) s->FixedStep(Time::kFixedDeltaTime);
        time.inFixedStep_ = false;
        ++steps;
    }
    if (time.fixedAccumulator_ >= fixedDt) time.fixedAccumulator_ = std::fmod(time.fixedAccumulator_, fixedDt);

    ForEachStarted(kUpdate, [](Component* c) { c->Update(); });
    // Deferred calls and sequences after Update: what Update scheduled with no delay runs this frame.
    RunInvokes();
    RunSequences();
    // Tweens and other systems advance after the game moved things, before late moments read poses.
    for (auto& s : systems_) s->Frame();
    ForEachStarted(kLateUpdate, [](Component* c) { c->LateUpdate(); });
    for (auto& s : systems_) s->LateFrame();

    // Destruction and scene loads wait for the frame's end, so no moment sees half a scene.
    FlushDestroyed();
    if (pendingScene_) {
        const SceneEntry* scene = *pendingScene_;
        pendingScene_.reset();
        SwitchScene(*scene);
    }
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        componentsDirty_ = false;
    }
    inFrame_ = false;
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->destroyed_ || c->started_) continue;
        // A disabled component, or one whose object was hidden again, starts once it is shown.
        if (!c->enabled_ || !c->object_->activeInHierarchy_) {
            pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        ++livenessEpoch_;
        c->Start();
    }
}

void World::RunInvokes() {
    const double now = time.now_;
    if (invokes_.empty() || now + kTimeEpsilon < nextInvokeDue_) return;
    // One pass: due entries move out, the rest close up in order, and the next due time is found.
    std::vector<InvokeEntry> due;
    nextInvokeDue_ = std::numeric_limits<double>::infinity();
    size_t kept = 0;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        if (invokes_[i].due <= now + kTimeEpsilon) {
            due.push_back(std::move(invokes_[i]));
        } else {
            nextInvokeDue_ = std::min(nextInvokeDue_, invokes_[i].due);
            if (kept != i) invokes_[kept] = std::move(invokes_[i]);
            ++kept;
        }
    }
    invokes_.resize(kept);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const InvokeEntry& a, const InvokeEntry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    runningInvokes_ = &due;
    for (size_t i = 0; i < due.size(); ++i) {
        if (due[i].cancelled || !due[i].life->alive) continue;
        Component* target = due[i].target;
        const std::string method = due[i].method;  // the vector may not move, but the entry may be cancelled
        target->CallMethod(method);
        InvokeEntry& e = due[i];
        if (e.repeat >= 0 && !e.cancelled && e.life->alive) {
            e.due = e.repeat > 0 ? e.due + e.repeat : now;  // a zero period runs once a frame
            e.order = invokeOrder_++;
            nextInvokeDue_ = std::min(nextInvokeDue_, e.due);
            invokes_.push_back(e);
        }
    }
    runningInvokes_ = nullptr;
}

void World::RunSequences() {
    const size_t count = sequences_.size();
    const uint64_t frame = time.frameCount_;
    for (size_t i = 0; i < count; ++i) {
        SequenceEntry& e = *sequences_[i];
        if (e.stopped) continue;
        const detail::Wait& w = e.handle.promise().wait;
        if (frame <= w.frame) continue;
        bool ready = false;
        switch (w.kind) {
            case detail::Wait::Kind::Frame: ready = true; break;
            case detail::Wait::Kind::GameTime: ready = time.now_ + kTimeEpsilon >= w.due; break;
            case detail::Wait::Kind::RealTime: ready = time.unscaledNow_ + kTimeEpsilon >= w.due; break;
            case detail::Wait::Kind::Until: ready = !w.until || w.until(); break;
        }
        if (ready) Resume(*sequences_[i]);
    }
    std::erase_if(sequences_, [](const std::unique_ptr<SequenceEntry>& e) { return e->stopped; });
}

void World::Resume(SequenceEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done()) e.stopped = true;
    if (e.stopped) EndSequence(e);
}

void World::EndSequence(SequenceEntry& e) {
    e.stopped = true;
    if (e.handle && !e.running) {
        e.handle.destroy();
        e.handle = {};
    }
}

// --- objects ---------------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) o->transform.SetParent(&parent->transform, false);
    return o;
}

void World::RegisterComponent(Component* c) {
    components_.push_back(c);
    static_assert(Component::kMovesOnFixedUpdate == 1 << kFixedUpdate && Component::kMovesOnUpdate == 1 << kUpdate &&
                  Component::kMovesOnLateUpdate == 1 << kLateUpdate);
    for (int moment = 0; moment < kMomentCount; ++moment)
        if (c->moments_ & (1 << moment)) movers_[moment].push_back({c});
    if (buildDepth_ > 0) {
        c->buildWake_ = true;
        builtComponents_.push_back(c);
        return;
    }
    if (c->object_->activeInHierarchy_) Wake(c);
}

void World::Wake(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        pendingStart_.push_back(c);
        c->Awake();
    }
    if (c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_) RaiseEnable(c);
}

void World::RaiseEnable(Component* c) {
    if (c->enabledRaised_ || c->destroyed_) return;
    c->enabledRaised_ = true;
    c->OnEnable();
}

void World::RaiseDisable(Component* c) {
    if (!c->enabledRaised_) return;
    c->enabledRaised_ = false;
    c->OnDisable();
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    SKY_CHECK_RETURN(buildDepth_ > 0, "EndBuild without BeginBuild");
    if (--buildDepth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(builtComponents_);
    for (Component* c : batch) c->buildWake_ = false;
    for (Component* c : batch)
        if (!c->awoken_ && c->object_->activeInHierarchy_) Wake(c);
}

void World::RefreshActive(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<GameObject*> shown, hidden;
    for (GameObject* o : subtree) {
        const Transform* parent = o->transform.Parent();
        const bool active = o->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        if (active == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = active;
        if (active) ++livenessEpoch_;
        (active ? shown : hidden).push_back(o);
    }
    for (GameObject* o : hidden) {
        // A moment called earlier in this loop may have shown the object again: then it is not hidden.
        if (o->activeInHierarchy_) continue;
        StopSequencesOfObject(o);
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroyed_ && !o->activeInHierarchy_) RaiseDisable(c);
        }
    }
    for (GameObject* o : shown) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_ || c->buildWake_ || !o->activeInHierarchy_) continue;
            if (!c->awoken_) Wake(c);
            else if (c->enabled_) RaiseEnable(c);
        }
    }
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    MarkDestroy(object);
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    componentDestroyQueue_.push_back(component);
}

void World::DestroyImmediate(Component* component) {
    if (component && !component->destroyed_) DestroyComponentNow(component);
}

void World::MarkDestroy(GameObject* o) {
    o->destroyPending_ = true;
    for (Transform* child : o->transform.Children()) MarkDestroy(&child->gameObject());
}

void World::DestroyComponentNow(Component* c) {
    if (c->awoken_) {
        RaiseDisable(c);
        c->OnDestroy();
    }
    c->destroyed_ = true;
    c->life_->alive = false;
    deadInvokes_ = true;  // its pending calls never run; the flush drops them
    StopSequences(c, {}, true);
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) {
        *it = nullptr;
        componentsDirty_ = true;
    }
    auto& owned = c->object_->components_;
    auto own = std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
    if (own != owned.end()) {
        detachedComponents_.push_back(std::move(*own));
        owned.erase(own);
    }
}

void World::DestroyNow(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Every component hears OnDisable before any hears OnDestroy, as when the subtree is hidden first.
    for (GameObject* o : subtree) {
        StopSequencesOfObject(o);
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroyed_ && c->awoken_) RaiseDisable(c);
        }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->life_->alive = false;
            deadInvokes_ = true;
            StopSequences(c, {}, true);
        }
        o->life_->alive = false;
    }
    if (Transform* parent = root->transform.parent_) {
        std::erase(parent->children_, &root->transform);
        root->transform.parent_ = nullptr;
    }
}

void World::FlushDestroyed() {
    // Destroying can destroy more (an OnDestroy that destroys another object): loop until quiet.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps)
            if (!c->destroyed_) DestroyComponentNow(c);
        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        std::vector<GameObject*> dead;
        for (GameObject* o : roots) {
            if (!o->life_->alive) continue;  // already gone with a destroyed parent
            DestroyNow(o);
            CollectSubtree(o, dead);
        }
        if (!dead.empty() || !comps.empty()) {
            DropDeadPointers();
            std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->life_->alive; });
        }
    }
    if (!detachedComponents_.empty()) {
        DropDeadPointers();
        detachedComponents_.clear();
    }
    // One pass for every call of the components that died, rather than a search of the whole list
    // per component (which made unloading a big scene quadratic).
    if (deadInvokes_) {
        std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.life->alive; });
        deadInvokes_ = false;
    }
}

// Drops every pointer to a dying component before its memory goes.
void World::DropDeadPointers() {
    auto gone = [](Component* c) { return c == nullptr || c->destroyed_; };
    std::erase_if(components_, gone);
    for (auto& list : movers_) std::erase_if(list, [&gone](const Mover& m) { return gone(m.component); });
    std::erase_if(pendingStart_, gone);
    std::erase_if(builtComponents_, gone);
    std::erase_if(sequences_, [](const auto& e) { return e->stopped && !e->running; });
    componentsDirty_ = false;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object) object->transform.Root().gameObject().survivesSceneLoad_ = true;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->life_->alive && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->life_->alive && o->name_ == name) return o.get();
    return nullptr;
}

size_t World::ObjectCount() const { return objects_.size(); }

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->transform.Parent()) out.push_back(o.get());
    return out;
}

// --- deferred calls --------------------------------------------------------------------------------

void World::ScheduleInvoke(Component* c, std::string_view method, double delay, double repeat) {
    if (c->destroyed_) return;
    if (!c->HasMethod(method)) {
        log::Get("Scene").error("Invoke: object '{}' has no method named '{}'", c->object_->Name(), method);
        return;
    }
    const double due = time.now_ + std::max(0.0, delay);
    nextInvokeDue_ = std::min(nextInvokeDue_, due);
    invokes_.push_back({c, c->life_, std::string(method), due, repeat, invokeOrder_++});
}

void World::CancelInvokes(const Component* c, std::string_view method, bool all) {
    // Matched by life token: a component freed earlier may have left entries at the same address.
    auto match = [&](const InvokeEntry& e) { return e.life == c->life_ && (all || e.method == method); };
    std::erase_if(invokes_, match);
    if (runningInvokes_)
        for (auto& e : *runningInvokes_)
            if (match(e)) e.cancelled = true;
}

bool World::HasInvoke(const Component* c, std::string_view method, bool all) const {
    auto match = [&](const InvokeEntry& e) {
        return e.life == c->life_ && !e.cancelled && (all || e.method == method);
    };
    return std::any_of(invokes_.begin(), invokes_.end(), match);
}

size_t World::PendingInvokeCount() const {
    return static_cast<size_t>(
        std::count_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.life->alive; }));
}

// --- sequences -------------------------------------------------------------------------------------

void World::StartSequenceFor(Component* c, std::string name, Sequence seq) {
    if (!seq) return;
    if (c->destroyed_ || !c->object_->activeInHierarchy_) {
        log::Get("Scene").warn("sequence '{}' not started: object '{}' is inactive", name, c->object_->Name());
        return;  // the Sequence destructor frees the coroutine
    }
    auto entry = std::make_unique<SequenceEntry>();
    entry->owner = c;
    entry->name = std::move(name);
    entry->handle = seq.Release();
    entry->handle.promise().world = this;
    entry->handle.promise().wait.frame = time.frameCount_;
    SequenceEntry* raw = entry.get();
    sequences_.push_back(std::move(entry));
    Resume(*raw);  // runs up to its first wait, as a call would
}

void World::StopSequences(const Component* c, std::string_view name, bool all) {
    for (auto& e : sequences_)
        if (!e->stopped && e->owner == c && (all || e->name == name)) EndSequence(*e);
}

void World::StopSequencesOfObject(const GameObject* o) {
    for (auto& e : sequences_)
        if (!e->stopped && e->owner->object_ == o) EndSequence(*e);
}

bool World::HasSequence(const Component* c, std::string_view name) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](const auto& e) { return !e->stopped && e->owner == c && e->name == name; });
}

size_t World::RunningSequenceCount() const {
    return static_cast<size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const auto& e) { return !e->stopped; }));
}

// --- scenes ----------------------------------------------------------------------------------------

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    SKY_CHECK_RETURN(!FindScene(name), "a scene of this name is already registered");
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

const World::SceneEntry* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const World::SceneEntry* World::FindScene(int index) const {
    for (const auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

bool World::HasScene(std::string_view name) const { return FindScene(name) != nullptr; }

int World::ActiveSceneBuildIndex() const {
    const SceneEntry* s = FindScene(activeScene_);
    return s ? s->buildIndex : -1;
}

void World::LoadScene(std::string_view name) {
    if (const SceneEntry* s = FindScene(name)) pendingScene_ = s;
    else log::Get("Scene").error("LoadScene: no scene named '{}'", name);
}

void World::LoadScene(int buildIndex) {
    if (const SceneEntry* s = FindScene(buildIndex)) pendingScene_ = s;
    else log::Get("Scene").error("LoadScene: no scene with build index {}", buildIndex);
}

bool World::LoadSceneNow(std::string_view name) {
    SKY_CHECK_RETURN(!inFrame_, "LoadSceneNow from inside a frame: use LoadScene", false);
    const SceneEntry* s = FindScene(name);
    if (!s) {
        log::Get("Scene").error("LoadSceneNow: no scene named '{}'", name);
        return false;
    }
    SwitchScene(*s);
    return true;
}

void World::SwitchScene(const SceneEntry& scene) {
    for (auto& s : systems_) s->BeforeSceneUnload();
    for (auto& o : objects_)
        if (!o->transform.Parent() && !o->survivesSceneLoad_) Destroy(o.get());
    FlushDestroyed();
    activeScene_ = scene.name;
    ++sceneLoads_;
    log::Get("Scene").info("scene '{}' loaded", scene.name);
    Build([&] { scene.builder(*this); });
    for (auto& s : systems_) s->AfterSceneLoad();
}

// --- contacts and application --------------------------------------------------------------------

void World::SendContact(GameObject& to, const Contact& contact, void (Component::*moment)(const Contact&)) {
    if (!to.activeInHierarchy_ || !to.life_->alive) return;
    for (size_t i = 0; i < to.components_.size() && to.activeInHierarchy_; ++i) {
        Component* c = to.components_[i].get();
        if (c->awoken_ && !c->destroyed_) (c->*moment)(contact);
    }
}

void World::SendTriggerEnter(GameObject& to, const Contact& contact) {
    SendContact(to, contact, &Component::OnTriggerEnter);
}

void World::SendCollisionEnter(GameObject& to, const Contact& contact) {
    SendContact(to, contact, &Component::OnCollisionEnter);
}

void World::SetApplicationPaused(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroyed_ && c->object_->activeInHierarchy_) c->OnApplicationPause(paused);
    }
}

}  // namespace engine

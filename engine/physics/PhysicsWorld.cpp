#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/ExactRayCallback.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

// Resting contacts hover around zero distance; a solid pair counts as touching within this gap.
constexpr btScalar kTouchSlop = 0.01f;

// Sync rebuilds a body when this is false. The tolerance of 1e-5 per axis keeps rounding noise
// from causing rebuilds: 2 against 2.000001 passes, 2 against 2.001 does not.
bool SameScale(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f))); }

// Bullet allocates its contact and pair pools whole, for 4096 of each by default: 4 MB a world, a
// quarter of a level's heap, for a car touching a few track pieces at a time. Past a pool's end it
// allocates each one from the heap, so a smaller pool only changes where the rare extra one lives.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// Everything Bullet needs for one world. Rebuilt fresh for every scene, so a retry replays bit for bit.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Bullet() {
        // Without this callback Bullet does not fill the pair lists of ghost objects, and
        // GatherContacts would find no trigger candidates.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        // Bullet would refresh the bounds of every object each step, the hundreds of static track
        // pieces included; only moving bodies are refreshed, and PushPose refreshes what it moves.
        world.setForceUpdateAllAabbs(false);
    }
};

// The physics side of one GameObject: its solid body (static, kinematic or dynamic) and its trigger
// ghost, each made of the object's active colliders.
struct PhysicsWorld::Body {
    // Taken from a counter that only goes up, so a pair in touching_ cannot be mistaken for a
    // later body.
    uint64_t id = 0;
    GameObject* object = nullptr;
    // Shared with the object and readable after its death: check Alive() before following
    // `object`, which may dangle.
    std::shared_ptr<LifeToken> life;
    Rigidbody* rigidbody = nullptr;  // set while built
    // Compounds, bodies and ghosts refer to these by raw pointer. Members are destroyed in reverse
    // order, so the shapes go last.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> solidCompound, triggerCompound;
    std::unique_ptr<btRigidBody> solid;
    std::unique_ptr<btPairCachingGhostObject> ghost;
    Vec3 offset{0};  // body origin in the object's frame (centre of mass)
    Vec3 scale{1};
    // The Transform version Bullet already matches; a different one means the game has moved the
    // object.
    uint64_t poseVersion = 0;
    bool dirty = true;
    bool built = false;
    // Swept test for bodies Bullet cannot sweep itself (compound shapes, e.g. a car with its centre of
    // mass moved): a sphere of `ccdRadius` around `ccdCenter` (body space) from its pose before the step.
    bool manualCcd = false;
    btScalar ccdRadius = 0, ccdThreshold = 0;
    btVector3 ccdCenter{0, 0, 0};
    btVector3 ccdFrom{0, 0, 0};
    // Last two physics poses, for interpolation.
    Vec3 prevPos{0}, currPos{0};
    Quat prevRot{1, 0, 0, 0}, currRot{1, 0, 0, 0};

    bool Alive() const { return life && life->alive; }
    bool Dynamic() const { return solid && rigidbody && !rigidbody->IsKinematic() && !rigidbody->sensedOnly; }
};

// A copy of what the handlers need, since they run after the step and may destroy either object.
// The tokens tell whether a and b can still be followed.
struct PhysicsWorld::PendingContact {
    bool trigger;
    GameObject* a;
    GameObject* b;
    std::shared_ptr<LifeToken> lifeA, lifeB;
    Vec3 point, normalOnB, velocityA, velocityB;
};

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) { bullet_->world.setGravity(ToBt(gravity_)); }

// Runs while bullet_ still exists: TearDown removes the bodies from its world, tells listeners and
// clears the pointers held by rigid bodies.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) TearDown(*b);
}

// Also remembers the world. Until this or MarkDirty has run, world_ is null, Frame does nothing
// and contacts are not dispatched.
PhysicsWorld& PhysicsWorld::Of(World& world) {
    PhysicsWorld* p = world.GetSystem<PhysicsWorld>();
    SKY_ASSERT(p, "colliders need the physics: world.AddSystem<physics::PhysicsWorld>() first");
    p->world_ = &world;
    return *p;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    bullet_->world.setGravity(ToBt(g));
    // Bullet's world hands a new gravity only to bodies that are awake; setting it on each dynamic
    // body reaches the sleeping ones too, without waking them.
    for (auto& b : bodies_)
        if (b->Dynamic()) b->solid->setGravity(ToBt(g));
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return bullet_->world; }

PhysicsWorld::Body* PhysicsWorld::FindBody(const GameObject& object) {
    auto it = byObject_.find(&object);
    return it == byObject_.end() ? nullptr : it->second;
}

// Only queues: the rebuild waits for the next Sync, so several changes to one object cost a single
// Build.
void PhysicsWorld::MarkDirty(GameObject& object) {
    world_ = &object.world();
    Body* b = FindBody(object);
    if (b && b->life != object.lifeToken()) {
        // A record left by a destroyed object at the same address: it becomes this object's.
        TearDown(*b);
        b->id = nextBodyId_++;
        b->object = &object;
        b->life = object.lifeToken();
    }
    if (!b) {
        auto body = std::make_unique<Body>();
        body->id = nextBodyId_++;
        body->object = &object;
        body->life = object.lifeToken();
        b = body.get();
        bodies_.push_back(std::move(body));
        byObject_[&object] = b;
    }
    b->dirty = true;
    anyDirty_ = true;
}

// Unlike MarkDirty, this takes the Bullet objects away at once. The record stays, marked dirty, so
// the next Sync rebuilds it from the components still active or drops it. The token check leaves
// alone a record that belongs to an earlier object at the same address.
void PhysicsWorld::Detach(GameObject& object) {
    if (Body* b = FindBody(object); b && b->life == object.lifeToken()) {
        TearDown(*b);
        b->dirty = true;
        anyDirty_ = true;
    }
}

// Only raises a flag. The Bullet world stays valid during the unload, so Detach can still remove
// bodies from it; the next Sync replaces it.
void PhysicsWorld::BeforeSceneUnload() { resetPending_ = true; }

// Bodies are torn down first because they must be removed from the old world before it goes. Every
// record is left dirty, and as Sync calls this before its rebuild pass, the living ones enter the
// new world in the same call.
void PhysicsWorld::ResetBullet() {
    for (auto& b : bodies_) {
        TearDown(*b);
        b->dirty = true;
    }
    touching_.clear();
    pending_.clear();
    bullet_.reset();
    bullet_ = std::make_unique<Bullet>();
    bullet_->world.setGravity(ToBt(gravity_));
    anyDirty_ = true;
}

// Undoes Build and does nothing on a record that is not built. The order is fixed: save the
// velocities, warn the listener while the body is still usable, take the body out of the world,
// and free the shapes last because Bullet refers to them by raw pointer.
void PhysicsWorld::TearDown(Body& b) {
    if (!b.built) return;
    btDiscreteDynamicsWorld& w = bullet_->world;
    if (b.solid) {
        if (Rigidbody* rb = b.rigidbody) {
            // Build gives these back to a dynamic body, so adding a collider in mid-flight does
            // not stop it.
            rb->pendingVelocity_ = FromBt(b.solid->getLinearVelocity());
            rb->pendingAngularVelocity_ = FromBt(b.solid->getAngularVelocity());
            if (rb->listener_) rb->listener_->OnBodyDestroying(*b.solid);
            rb->body_ = nullptr;
        }
        w.removeRigidBody(b.solid.get());
        b.solid.reset();
    }
    if (b.ghost) {
        w.removeCollisionObject(b.ghost.get());
        b.ghost.reset();
    }
    b.solidCompound.reset();
    b.triggerCompound.reset();
    b.shapes.clear();
    b.rigidbody = nullptr;
    b.manualCcd = false;
    b.built = false;
    // After a rebuild, whatever the body still touches counts as a new entry and is reported
    // again.
    ForgetPairs(b.id);
}

void PhysicsWorld::ForgetPairs(uint64_t bodyId) {
    std::erase_if(touching_, [&](const auto& p) { return p.first == bodyId || p.second == bodyId; });
}

namespace {

// The object's enabled colliders, sorted into solids and triggers.
void GatherColliders(GameObject& obj, const Rigidbody* rb, std::vector<Collider*>& solids,
                     std::vector<Collider*>& triggers) {
    for (Collider* c : obj.GetComponents<Collider>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->isTrigger) triggers.push_back(c);
        else if (c->StaticOnly() && rb && !rb->IsKinematic())
            log::Get("Physics").warn("'{}': a triangle mesh cannot move with a rigid body, ignored", obj.Name());
        else solids.push_back(c);
    }
}

btVector3 LocalInertia(btCollisionShape& shape, btScalar mass) {
    btVector3 inertia(0, 0, 0);
    const bool empty = shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
                       static_cast<btCompoundShape&>(shape).getNumChildShapes() == 0;
    if (empty) inertia = btVector3(mass, mass, mass) * btScalar(0.4);  // a body without colliders: a unit ball
    else shape.calculateLocalInertia(mass, inertia);
    return inertia;
}

struct GroupAndMask {
    int group, mask;
};

// How the rigid body moves (sensed only, kinematic or dynamic) sets its flags and what it meets.
// A dynamic body's velocities are the caller's to restore.
GroupAndMask SetUpMotion(btRigidBody& solid, const Rigidbody& rb) {
    if (rb.sensedOnly) {
        solid.setCollisionFlags(solid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        solid.setActivationState(DISABLE_DEACTIVATION);
        return {kGroupSensed, kGroupTrigger};
    }
    if (rb.IsKinematic()) {
        solid.setCollisionFlags(solid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        solid.setActivationState(DISABLE_DEACTIVATION);
        return {kGroupKinematic, kGroupAll ^ (kGroupStatic | kGroupKinematic)};
    }
    if (!rb.canSleep) solid.setActivationState(DISABLE_DEACTIVATION);
    return {kGroupDynamic, kGroupAll};
}

}  // namespace

void PhysicsWorld::Build(Body& b) {
    TearDown(b);
    b.dirty = false;
    if (!b.Alive()) return;
    GameObject& obj = *b.object;
    if (!obj.ActiveInHierarchy()) return;

    Rigidbody* rb = obj.GetComponent<Rigidbody>();
    if (rb && !rb->IsActiveAndEnabled()) rb = nullptr;
    std::vector<Collider*> solids, triggers;
    GatherColliders(obj, rb, solids, triggers);
    if (!rb && solids.empty() && triggers.empty()) return;

    b.scale = glm::abs(obj.transform.LossyScale());
    b.offset = rb ? rb->centerOfMass * b.scale : Vec3(0);
    const Vec3 pos = obj.transform.Position();
    const Quat rot = obj.transform.Rotation();
    if (rb || !solids.empty()) BuildSolid(b, rb, solids, pos, rot);
    if (!triggers.empty()) BuildTriggers(b, triggers, pos, rot);
    b.built = true;
    b.poseVersion = obj.transform.PoseVersion();
    b.prevPos = b.currPos = pos;
    b.prevRot = b.currRot = rot;
    aabbsStale_ = true;
    if (rb) {
        rb->body_ = b.solid.get();
        if (rb->listener_) rb->listener_->OnBodyCreated(*b.solid);
    }
}

// Shapes of one kind: a single centred shape is used as it is, anything else goes in a compound.
btCollisionShape* PhysicsWorld::MakeShape(Body& b, const std::vector<Collider*>& list, const Vec3& origin,
                                          std::unique_ptr<btCompoundShape>& compound) {
    std::vector<std::pair<btCollisionShape*, Vec3>> made;
    for (Collider* c : list) {
        std::unique_ptr<btCollisionShape> s = c->CreateShape(b.scale);
        if (!s) continue;
        made.emplace_back(s.get(), c->center * b.scale - origin);
        b.shapes.push_back(std::move(s));
    }
    if (made.size() == 1 && made[0].second == Vec3(0)) return made[0].first;
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(made.size()));
    for (auto& [shape, at] : made) compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(at)), shape);
    return compound.get();
}

void PhysicsWorld::BuildSolid(Body& b, Rigidbody* rb, const std::vector<Collider*>& solids, const Vec3& pos,
                              const Quat& rot) {
    btCollisionShape* shape = MakeShape(b, solids, b.offset, b.solidCompound);
    const bool dynamic = rb && !rb->IsKinematic() && !rb->sensedOnly;
    const btScalar mass = dynamic ? std::max(rb->mass, 0.001f) : 0;
    const btVector3 inertia = dynamic ? LocalInertia(*shape, mass) : btVector3(0, 0, 0);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(pos, rot) * btTransform(btQuaternion::getIdentity(), ToBt(b.offset));
    if (!solids.empty()) {
        info.m_friction = solids.front()->friction;
        info.m_restitution = solids.front()->restitution;
    }
    if (rb) {
        info.m_linearDamping = rb->linearDamping;
        info.m_angularDamping = rb->angularDamping;
    }
    b.solid = std::make_unique<btRigidBody>(info);
    b.solid->setUserPointer(&b);
    GroupAndMask filter{kGroupStatic, kGroupAll ^ (kGroupStatic | kGroupKinematic | kGroupTrigger)};
    if (rb) {
        filter = SetUpMotion(*b.solid, *rb);
        if (filter.group == kGroupDynamic) {
            b.solid->setLinearVelocity(ToBt(rb->pendingVelocity_));
            b.solid->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
        }
        if (rb->continuousCollision) SetUpContinuousCollision(b, *shape);
        rb->bodyOffset_ = b.offset;
    }
    bullet_->world.addRigidBody(b.solid.get(), filter.group, filter.mask);
    b.rigidbody = rb;
}

// Sizes the swept sphere from the shape's thinnest half extent. Bullet only sweeps convex bodies: the
// physics sweeps any other after each step.
void PhysicsWorld::SetUpContinuousCollision(Body& b, const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btScalar minHalf = std::max(btScalar(0.05), std::min({half.x(), half.y(), half.z()}));
    b.solid->setCcdMotionThreshold(minHalf * btScalar(0.5));
    b.solid->setCcdSweptSphereRadius(minHalf * btScalar(0.8));
    if (shape.isConvex()) return;
    b.manualCcd = true;
    b.ccdRadius = minHalf * btScalar(0.8);
    b.ccdThreshold = minHalf * btScalar(0.5);
    b.ccdCenter = (lo + hi) * btScalar(0.5);
}

void PhysicsWorld::BuildTriggers(Body& b, const std::vector<Collider*>& triggers, const Vec3& pos, const Quat& rot) {
    btCollisionShape* shape = MakeShape(b, triggers, Vec3(0), b.triggerCompound);
    b.ghost = std::make_unique<btPairCachingGhostObject>();
    b.ghost->setCollisionShape(shape);
    b.ghost->setCollisionFlags(b.ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b.ghost->setWorldTransform(ToBt(pos, rot));
    b.ghost->setUserPointer(&b);
    bullet_->world.addCollisionObject(b.ghost.get(), kGroupTrigger, kGroupDynamic | kGroupKinematic | kGroupSensed);
}

// Moves the Bullet objects to where the game put the Transform. Both interpolation poses take the
// new place, so Frame does not draw a slide across the jump. A dynamic body is woken, as a
// sleeping one would hang where it was put.
void PhysicsWorld::PushPose(Body& b, bool teleport) {
    const Vec3 pos = b.object->transform.Position();
    const Quat rot = b.object->transform.Rotation();
    if (b.solid) {
        const btTransform t = ToBt(pos, rot) * btTransform(btQuaternion::getIdentity(), ToBt(b.offset));
        b.solid->setWorldTransform(t);
        // A kinematic body keeps its old interpolation pose: Bullet derives its velocity from the move.
        const bool kinematic = b.rigidbody && b.rigidbody->IsKinematic();
        if (teleport && !kinematic) b.solid->setInterpolationWorldTransform(t);
        if (b.Dynamic()) b.solid->activate(true);
        // Bullet does not refresh the bounds of resting objects here, so a moved static piece
        // would otherwise be looked for at its old place.
        bullet_->world.updateSingleAabb(b.solid.get());
    }
    if (b.ghost) {
        b.ghost->setWorldTransform(ToBt(pos, rot));
        bullet_->world.updateSingleAabb(b.ghost.get());
    }
    b.prevPos = b.currPos = pos;
    b.prevRot = b.currRot = rot;
    aabbsStale_ = true;
}

// The order counts: a pending reset marks all records dirty, the rebuild pass then takes the
// current poses, and the last loop handles objects that only moved.
void PhysicsWorld::Sync() {
    if (resetPending_) {
        resetPending_ = false;
        ResetBullet();
    }
    if (anyDirty_) {
        anyDirty_ = false;
        for (auto& b : bodies_)
            if (b->dirty) Build(*b);
        // Records of dead objects or objects without any physics left are dropped.
        std::erase_if(bodies_, [&](const std::unique_ptr<Body>& b) {
            if (b->built) return false;
            // Only unbuilt records get here, so no Bullet object points at one. The map entry goes
            // only if it still leads to this record; the object pointer serves as a key and is not
            // followed, since the object may be dead.
            auto it = byObject_.find(b->object);
            if (it != byObject_.end() && it->second == b.get()) byObject_.erase(it);
            return true;
        });
    }
    for (auto& bp : bodies_) {
        Body& b = *bp;
        if (!b.built || !b.Alive()) continue;
        const uint64_t v = b.object->transform.PoseVersion();
        // Poses written by WriteBack and Frame have recorded their version and stop here, so
        // physics does not push its own result back.
        if (v == b.poseVersion) continue;
        // Scale is baked into the shapes, so a new one needs a full Build, which records the pose
        // version itself.
        if (!SameScale(glm::abs(b.object->transform.LossyScale()), b.scale)) {
            Build(b);
            continue;
        }
        PushPose(b, true);
        b.poseVersion = v;
    }
}

// Bullet's pose is that of the centre of mass; the turned offset is taken off to get the object's.
// With offset (0, -1, 0), no rotation and the body at height 4, the object is at 5.
void PhysicsWorld::WriteBack(Body& b) {
    const btTransform& t = b.solid->getWorldTransform();
    const Quat rot = FromBt(t.getRotation());
    const Vec3 pos = FromBt(t.getOrigin()) - rot * b.offset;
    b.prevPos = b.currPos;
    b.prevRot = b.currRot;
    b.currPos = pos;
    b.currRot = rot;
    b.object->transform.SetPositionAndRotation(pos, rot);
    b.poseVersion = b.object->transform.PoseVersion();
}

// Pulls a body back if its sphere passed through something solid during the step. It needs ccdFrom
// from before the step, and moves up to ccdThreshold are left to the ordinary contacts.
void PhysicsWorld::SweepFast(Body& b) {
    btRigidBody& s = *b.solid;
    const btVector3 to = s.getWorldTransform() * b.ccdCenter;
    if ((to - b.ccdFrom).length2() <= b.ccdThreshold * b.ccdThreshold) return;
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& f, const btVector3& t, const btCollisionObject* me)
            : ClosestConvexResultCallback(f, t), self(me) {}
        const btCollisionObject* self;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Only solid static or kinematic objects stop the sweep; triggers and other dynamic
            // bodies do not.
            return o != self && o->hasContactResponse() && o->isStaticOrKinematicObject();
        }
    } cb(b.ccdFrom, to, &s);
    btSphereShape sphere(b.ccdRadius);
    const btQuaternion q = s.getWorldTransform().getRotation();
    bullet_->world.convexSweepTest(&sphere, btTransform(q, b.ccdFrom), btTransform(q, to), cb);
    if (!cb.hasHit() || cb.m_closestHitFraction >= 1) return;
    // Stop where the sweep first touched, keeping the velocity: the next step's contacts take over.
    btTransform t = s.getWorldTransform();
    // The factor is negative and takes back the part after the hit: a move of 10 with a hit at 0.3
    // is shifted by -7, leaving 3.
    t.setOrigin(t.getOrigin() + (to - b.ccdFrom) * (cb.m_closestHitFraction - 1));
    s.setWorldTransform(t);
    s.setInterpolationWorldTransform(t);
}

void PhysicsWorld::FixedStep(float dt) {
    Sync();
    // Taken after Sync, so a teleport by the game is not swept as if it were fast motion.
    for (auto& b : bodies_)
        if (b->manualCcd && b->Dynamic()) b->ccdFrom = b->solid->getWorldTransform() * b->ccdCenter;
    // One Bullet step per fixed game step; no substeps of its own (maxSubSteps 0 = exactly dt).
    bullet_->world.stepSimulation(dt, 0);
    // Must come before WriteBack, or the Transform would get the pose behind the wall.
    for (auto& b : bodies_)
        if (b->manualCcd && b->Dynamic()) SweepFast(*b);
    ++stepCount_;
    lastStepTime_ = world_ ? world_->time.Now() : lastStepTime_ + dt;
    for (auto& b : bodies_)
        if (b->built && b->Alive() && b->Dynamic()) WriteBack(*b);
    aabbsStale_ = true;
    GatherContacts();
    // Last, because handlers may destroy or change objects: by now all poses are written and the
    // Bullet data has been read.
    DispatchContacts();
}

void PhysicsWorld::Frame() {
    if (!world_) return;
    const double lag = world_->time.Now() - lastStepTime_;
    // Half a step after the last one alpha is 0.5, and a body that went from 2 to 4 is drawn at 3.
    // The clamp keeps the blend between the two known poses, so nothing is extrapolated.
    const float alpha = static_cast<float>(std::clamp(lag / Time::kFixedDeltaTime, 0.0, 1.0));
    for (auto& bp : bodies_) {
        Body& b = *bp;
        if (!b.built || !b.Alive() || !b.Dynamic() || !b.rigidbody->interpolate) continue;
        // Only when the game has not moved the object since the last step.
        if (b.object->transform.PoseVersion() != b.poseVersion) continue;
        const Vec3 p = b.prevPos + (b.currPos - b.prevPos) * alpha;
        const Quat q = glm::slerp(b.prevRot, b.currRot, alpha);
        b.object->transform.SetPositionAndRotation(p, q);
        // Without this, the next Sync would take the blended pose for a move by the game and set
        // the body back to it.
        b.poseVersion = b.object->transform.PoseVersion();
    }
}

// Collects the pairs touching after this step in `now` and queues those that touching_ did not
// hold. Trigger pairs and solid manifolds go through the same `consider`, so both follow the same
// rules for duplicates and dead objects.
void PhysicsWorld::GatherContacts() {
    std::set<std::pair<uint64_t, uint64_t>> now;
    btOverlappingPairCache* worldPairs = bullet_->broadphase.getOverlappingPairCache();
    btManifoldArray manifolds;
    // Read after the step, so the solver's response is already in it. Ghosts are not rigid bodies
    // and count as still.
    auto velocity = [](const btCollisionObject* o) {
        const btRigidBody* rb = btRigidBody::upcast(o);
        return rb ? FromBt(rb->getLinearVelocity()) : Vec3(0);
    };
    auto consider = [&](const btPersistentManifold& m, bool trigger) {
        auto* a = static_cast<Body*>(m.getBody0()->getUserPointer());
        auto* b = static_cast<Body*>(m.getBody1()->getUserPointer());
        if (!a || !b || a == b || !a->Alive() || !b->Alive()) return;
        // A collider riding on a rigid body's child is part of that body: it never touches it.
        if ((a->rigidbody && b->object->transform.IsChildOf(a->object->transform)) ||
            (b->rigidbody && a->object->transform.IsChildOf(b->object->transform)))
            return;
        // A gap of 0.006 counts as touching for two solids but not for a trigger, which needs a
        // real overlap.
        const btScalar slop = trigger ? 0 : kTouchSlop;
        const btManifoldPoint* deepest = nullptr;
        for (int i = 0; i < m.getNumContacts(); ++i) {
            const btManifoldPoint& p = m.getContactPoint(i);
            if (p.getDistance() <= slop && (!deepest || p.getDistance() < deepest->getDistance())) deepest = &p;
        }
        if (!deepest) return;
        // Sorted, so bodies 7 and 3 give (3, 7) whichever Bullet lists first. A pair can have
        // several manifolds; the first that qualifies speaks for it.
        const auto key = std::minmax(a->id, b->id);
        if (!now.insert(key).second) return;
        if (touching_.count(key)) return;
        pending_.push_back({trigger, a->object, b->object, a->life, b->life, FromBt(deepest->getPositionWorldOnB()),
                            FromBt(deepest->m_normalWorldOnB), velocity(m.getBody0()), velocity(m.getBody1())});
    };
    // Triggers: the ghost's own pair list names the candidates, the world's manifolds say whether the
    // shapes really overlap (the pair list alone is only bounding boxes).
    for (auto& bp : bodies_) {
        if (!bp->ghost) continue;
        btBroadphasePairArray& pairs = bp->ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            // The ghost's list holds no collision results; the same pair in the world's cache
            // does. Its algorithm is null when the exact test has not run.
            btBroadphasePair* pair = worldPairs->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int j = 0; j < manifolds.size(); ++j) consider(*manifolds[j], true);
        }
    }
    // Solid contacts: every manifold of the step between two bodies that respond to contacts.
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (!m.getBody0()->hasContactResponse() || !m.getBody1()->hasContactResponse()) continue;
        consider(m, false);
    }
    // Replacing the whole set forgets pairs that have separated, so they count as new when they
    // meet again.
    touching_ = std::move(now);
}

// The queue is swapped out first, so nothing a handler sets off can change the list being walked.
// Each side is told in turn, and both are checked again in between because the first handler may
// have removed the second object.
void PhysicsWorld::DispatchContacts() {
    if (!world_ || pending_.empty()) return;
    std::vector<PendingContact> list;
    list.swap(pending_);
    for (const PendingContact& p : list) {
        // A handler earlier in the list may have hidden or destroyed either side: its contacts stop.
        auto live = [](GameObject* o, const std::shared_ptr<LifeToken>& life) {
            // The token comes first: `o` may be followed only while it says alive.
            return life->alive && o->ActiveInHierarchy();
        };
        if (!live(p.a, p.lifeA) || !live(p.b, p.lifeB)) continue;
        // If a falls at -5 onto a resting b, a hears -5 with the normal pointing up, and b hears
        // +5 with it pointing down.
        Contact toA{p.b, p.point, p.normalOnB, p.velocityA - p.velocityB};
        p.trigger ? world_->SendTriggerEnter(*p.a, toA) : world_->SendCollisionEnter(*p.a, toA);
        if (!live(p.a, p.lifeA) || !live(p.b, p.lifeB)) continue;
        Contact toB{p.a, p.point, -p.normalOnB, p.velocityB - p.velocityA};
        p.trigger ? world_->SendTriggerEnter(*p.b, toB) : world_->SendCollisionEnter(*p.b, toB);
    }
}

// Switches the existing body in place instead of rebuilding it, so touching_ keeps its pairs. The
// flag is stored even when there is no body yet, and the next Build reads it. A sensedOnly body
// keeps its group either way.
void PhysicsWorld::SetKinematic(Rigidbody& rb, bool kinematic) {
    rb.kinematic_ = kinematic;
    Body* b = FindBody(rb.gameObject());
    if (!b || !b->solid || b->rigidbody != &rb || rb.sensedOnly) return;
    btRigidBody& s = *b->solid;
    btDiscreteDynamicsWorld& w = bullet_->world;
    // Bullet files a body in its broadphase group when it is added: remove, change flags, add again.
    w.removeRigidBody(&s);
    // Cleared in both directions: a released body starts from rest, not with the speed it had when
    // frozen.
    s.setLinearVelocity(btVector3(0, 0, 0));
    s.setAngularVelocity(btVector3(0, 0, 0));
    s.clearForces();
    if (kinematic) {
        s.setCollisionFlags(s.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        s.setMassProps(0, btVector3(0, 0, 0));
        s.forceActivationState(DISABLE_DEACTIVATION);
        s.setInterpolationWorldTransform(s.getWorldTransform());
        w.addRigidBody(&s, kGroupKinematic, kGroupAll ^ (kGroupStatic | kGroupKinematic));
    } else {
        s.setCollisionFlags(s.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const btScalar mass = std::max(rb.mass, 0.001f);
        btVector3 inertia(mass, mass, mass);
        btCollisionShape* shape = s.getCollisionShape();
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE ||
            static_cast<btCompoundShape*>(shape)->getNumChildShapes() > 0)
            shape->calculateLocalInertia(mass, inertia);
        // Becoming kinematic set the mass to 0, so mass and inertia are worked out anew before the
        // body can respond to forces.
        s.setMassProps(mass, inertia);
        s.updateInertiaTensor();
        s.forceActivationState(rb.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        s.setInterpolationWorldTransform(s.getWorldTransform());
        w.addRigidBody(&s, kGroupDynamic, kGroupAll);  // gravity is set again on adding
    }
    b->prevPos = b->currPos;
    b->prevRot = b->currRot;
    // Overlaps are kept: a car frozen inside a volume has not entered it again.
    aabbsStale_ = true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit* out, bool hitTriggers,
                           const GameObject* ignore) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused as well as zero or negative input.
    if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
    Sync();
    // Bounds are refreshed only on the first ray after something moved; further rays reuse them.
    if (aabbsStale_) {
        bullet_->world.updateAabbs();
        aabbsStale_ = false;
    }
    const btVector3 from = ToBt(origin);
    // The direction is normalised, so its length does not matter: (0, -2, 0) with maxDistance 10
    // ends 10 below the origin.
    const btVector3 to = ToBt(origin + direction / len * maxDistance);

    struct Callback : ExactRayCallback {
        Callback(const btVector3& f, const btVector3& t) : ExactRayCallback(f, t) {}
        bool triggers = false;
        const GameObject* skip = nullptr;
        bool Accept(const btCollisionObject& o) const override {
            auto* body = static_cast<const Body*>(o.getUserPointer());
            if (!body || !body->Alive()) return false;
            // Compares the object itself: colliders on its children have their own records and can
            // still be hit.
            if (skip && body->object == skip) return false;
            return triggers || o.hasContactResponse();
        }
    } cb(from, to);
    cb.triggers = hitTriggers;
    cb.skip = ignore;
    bullet_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (out) {
        out->object = static_cast<const Body*>(cb.m_collisionObject->getUserPointer())->object;
        out->point = FromBt(cb.m_hitPointWorld);
        out->normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
        // The fraction runs along the full ray, so 0.25 of 10 is a distance of 2.5.
        out->distance = static_cast<float>(cb.m_closestHitFraction) * maxDistance;
    }
    return true;
}

}  // namespace engine::physics

#pragma once
// The physics of a World, on Bullet: rigid bodies, static colliders, triggers, contacts and rays.
//
// One FixedStep hook call is one Bullet step of the fixed game step, so slow motion and pause follow
// the world's clock. A step: push poses the game changed (and kinematic bodies) to Bullet, step once,
// write dynamic poses back to the Transforms, gather overlaps from Bullet's contact manifolds, then,
// after the step, send OnTriggerEnter / OnCollisionEnter to both objects, once per entry.
// In a Contact, `other` is the other object, `normal` points from it towards the receiver and
// `relativeVelocity` is the receiver's velocity minus the other's. The side whose physics was created
// first hears first; hiding or destroying either side in a handler stops the contacts still queued.
// Trigger volumes report objects with a Rigidbody (kinematic ones too), never static pieces.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

class btCollisionShape;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::physics {

class Collider;
class Rigidbody;

struct RayHit {
    GameObject* object = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// Collision groups (Bullet filter bits). Static pieces never test against each other or triggers.
enum CollisionGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 16,
    kGroupSensed = 32,  // bodies only triggers see (Rigidbody::sensedOnly)
    kGroupAll = -1,
};

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics; asserts that the system was added (world.AddSystem<PhysicsWorld>()).
    static PhysicsWorld& Of(World& world);

    void FixedStep(float dt) override;
    void Frame() override;  // interpolated poses of bodies that ask for it
    void BeforeSceneUnload() override;

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // Closest hit along `direction` within `maxDistance`. Triggers only when asked; `ignore` skips one
    // object's colliders (a car probing below itself). A ray that starts inside a shape misses it.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit* out = nullptr,
                 bool hitTriggers = false, const GameObject* ignore = nullptr);

    uint64_t StepCount() const { return stepCount_; }
    // Game time of the last step's end; with Frame-time "now" it tells how far the frame is past it.
    double LastStepTime() const { return lastStepTime_; }
    // Objects with physics, after pending changes were applied.
    size_t BodyCount() {
        Sync();
        return bodies_.size();
    }

    // The Bullet world, for modules built on it (the vehicle). Valid until the next scene load.
    btDiscreteDynamicsWorld& BulletWorld();
    // Pushes pending changes (new colliders, moved objects) to Bullet now; done before every step and ray.
    void Sync();

private:
    // Colliders and rigid bodies tell the world of their changes; nothing else may.
    friend class Collider;
    friend class Rigidbody;
    void MarkDirty(GameObject& object);
    // A component leaves (disabled, deactivated, destroyed): its Bullet objects go at once.
    void Detach(GameObject& object);
    void SetKinematic(Rigidbody& rb, bool kinematic);

    struct Body;
    struct Bullet;
    struct PendingContact;

    Body* FindBody(const GameObject& object);
    void Build(Body& body);
    static btCollisionShape* MakeShape(Body& body, const std::vector<Collider*>& list, const Vec3& origin,
                                       std::unique_ptr<btCompoundShape>& compound);
    void BuildSolid(Body& body, Rigidbody* rb, const std::vector<Collider*>& solids, const Vec3& pos, const Quat& rot);
    static void SetUpContinuousCollision(Body& body, const btCollisionShape& shape);
    void BuildTriggers(Body& body, const std::vector<Collider*>& triggers, const Vec3& pos, const Quat& rot);
    void TearDown(Body& body);
    void PushPose(Body& body, bool teleport);
    void WriteBack(Body& body);
    void SweepFast(Body& body);
    void GatherContacts();
    void DispatchContacts();
    void ForgetPairs(uint64_t bodyId);
    void ResetBullet();

    World* world_ = nullptr;
    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<Body>> bodies_;  // creation order: keeps Bullet's insertion order stable
    std::unordered_map<const GameObject*, Body*> byObject_;
    // Pairs (lower body id, higher body id) touching after the last step; an entry is a new pair.
    std::set<std::pair<uint64_t, uint64_t>> touching_;
    std::vector<PendingContact> pending_;
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t nextBodyId_ = 1;
    uint64_t stepCount_ = 0;
    double lastStepTime_ = 0;
    bool anyDirty_ = false;
    bool aabbsStale_ = false;
    bool resetPending_ = false;
};

}  // namespace engine::physics

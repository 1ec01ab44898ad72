#pragma once
// Pose and place in the hierarchy of one GameObject. Local values are stored; world values are derived
// through the parent chain on demand, so a parent move is seen by its children at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    std::shared_ptr<LifeToken> lifeToken() const;

    // Local pose, relative to the parent.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }
    void SetLocalScale(const Vec3& s);

    // World pose.
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    // Own axes as world directions.
    Vec3 Forward() const { return Rotation() * math::kForward; }
    Vec3 Up() const { return Rotation() * math::kUp; }
    Vec3 Right() const { return Rotation() * math::kRight; }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    // Rotates by Euler degrees about own axes (Self) or world axes (World).
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    // Turns so that Forward() points at `target`, with `up` as the up hint.
    void LookAt(const Vec3& target, const Vec3& up = math::kUp);

    // Hierarchy. `worldPositionStays` keeps the world pose; otherwise the local pose is kept.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr when out of range
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(std::string_view childName) const;  // direct child by name, including inactive

    // Changes whenever the local pose of this transform or of an ancestor changes (or the parent does):
    // a cheap way for the physics to notice that the game moved an object.
    uint64_t PoseVersion() const;

private:
    friend class World;
    void Touch() { version_ = ++poseClock_; }
    static inline uint64_t poseClock_ = 0;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    uint64_t version_ = 0;
};

}  // namespace engine

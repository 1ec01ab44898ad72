#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

std::shared_ptr<LifeToken> Transform::lifeToken() const { return owner_.lifeToken(); }

// Writing back the pose a transform already has changes nothing, not even its version: a component
// that sets every frame what it reads (a smoothing step while the clock stands still) would otherwise
// move it by a rounding error, forth and back, and a still screen would never be still.
void Transform::SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    if (q == localRotation_) return;
    const Quat normalized = glm::normalize(q);
    if (normalized == localRotation_) return;
    localRotation_ = normalized;
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorldMatrix() const {
    return parent_ ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::Position() const {
    // Only the parent's matrix applies: an object's own rotation and scale do not move its origin.
    return parent_ ? Vec3(parent_->LocalToWorldMatrix() * Vec4(localPosition_, 1)) : localPosition_;
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

// A per-axis product that ignores rotation between levels, so it is approximate under a rotated,
// unevenly scaled parent.
Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

// Through a parent the world pose goes to local and back with rounding: the pose it has is kept as it is.
void Transform::SetPosition(const Vec3& p) {
    if (parent_ && p == Position()) return;
    SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocalMatrix() * Vec4(p, 1)) : p);
}

void Transform::SetRotation(const Quat& q) {
    if (parent_ && q == Rotation()) return;
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocalMatrix() * Vec4(world, 1)); }

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = math::FromEuler(eulerDegrees);
    // Multiplying on the right turns about own axes, on the left about world axes.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    const Quat r = math::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - Position();
    // A target at the own position gives no direction, so the rotation stays.
    if (glm::length(dir) > 1e-6f) SetRotation(math::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    SKY_CHECK_RETURN(parent != this && (parent == nullptr || !parent->IsChildOf(*this)),
                     "a transform cannot become a child of itself or of its descendants");
    const Vec3 pos = Position();
    const Quat rot = Rotation();
    const Vec3 scale = LossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
        SetLocalScale(scale / glm::max(glm::abs(ps), Vec3(1e-6f)) * glm::sign(ps));
    }
    Touch();
    owner_.OnParentChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_.Name() == childName) return c;
    return nullptr;
}

// The shared clock only rises, so the latest change in the chain wins: own 5 under parent 7 gives
// 7.
uint64_t Transform::PoseVersion() const { return parent_ ? std::max(version_, parent_->PoseVersion()) : version_; }

}  // namespace engine

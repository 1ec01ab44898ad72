#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : transform(*this), world_(world), name_(std::move(name)) {}

// Runs before the members are destroyed, so a Ref to this object already reads dead while its
// components are being released.
GameObject::~GameObject() { life_->alive = false; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t moments) {
    SKY_ASSERT(!destroyPending_ || world_.tearingDown_, "adding a component to an object being destroyed");
    Component* raw = component.get();
    raw->object_ = this;
    raw->moments_ = moments;
    components_.push_back(std::move(component));
    world_.RegisterComponent(raw);
}

void GameObject::OnParentChanged() { world_.RefreshActive(this); }

}  // namespace engine

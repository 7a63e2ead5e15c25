/*
 * Keeps the object tree and the cached activeInHierarchy_ flag in step, and turns changes of that
 * flag into component hooks. Changes made by SetActive and SetParent go through
 * RefreshHierarchyActive, which tells the object's components through the scene and then goes on
 * to the children. Hooks may add components in the middle of such a walk, so the loops use indexes
 * and a count taken beforehand.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/scene/scene.h"

namespace pitfolk {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

Platform& GameObject::platform() const {
  return scene_->platform();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::size_t typeHash) {
  // These fields must be set before ComponentAdded, which sorts by slot_ and may run OnCreate at
  // once.
  component->gameObject_ = this;
  component->executionOrder_ = scene_->ExecutionOrderOf(typeHash);
  component->slot_ = components_.size();
  component->typeHash_ = typeHash;
  Component& c = *component;
  components_.push_back(std::move(component));
  scene_->ComponentAdded(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || pendingDestroy_) return;
  activeSelf_ = active;
  RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
  const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Children depend on their parent only through this flag, so an unchanged value ends the walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    BecameActive();
  } else {
    BecameInactive();
  }
  // Children may be removed by a hook: walk a copy.
  const std::vector<GameObject*> kids = children_;
  for (GameObject* child : kids) child->RefreshHierarchyActive();
}

void GameObject::BecameActive() {
  // Components added by a hook go through ComponentAdded themselves, so the count leaves them out.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    scene_->Activate(*components_[i]);
    // A hook switched the object off, and BecameInactive has already run for it.
    if (!activeInHierarchy_) return;
  }
}

void GameObject::BecameInactive() {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    scene_->Deactivate(*components_[i]);
  }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  for (GameObject* p = newParent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before the links change, since the parent decides the world values.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  transform_.parent_ = parent_ != nullptr ? &parent_->transform_ : nullptr;
  // A new parent is a change even where the local values stay as they are.
  transform_.TouchAll();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  RefreshHierarchyActive();
}

// Direct children win over deeper ones: with children A and X, where A also holds an X, the direct
// X is returned.
GameObject* GameObject::FindChild(std::string_view childName) const {
  for (GameObject* c : children_) {
    if (c->name == childName) return c;
  }
  for (GameObject* c : children_) {
    if (GameObject* g = c->FindChild(childName)) return g;
  }
  return nullptr;
}

void GameObject::SendTriggerEnter(Collider& other) {
  if (!activeInHierarchy_ || pendingDestroy_) return;
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    Component& c = *components_[i];
    // A component that has not had its first frame misses the event.
    if (c.started_ && c.isActiveAndEnabled()) c.OnTriggerEnter(other);
  }
}

}  // namespace pitfolk

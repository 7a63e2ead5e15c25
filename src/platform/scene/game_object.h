/*
 * Holds a scene object's state and lets code add components to it and look them up by type. The
 * scene owns the object and the object owns its components, while parent and child links are plain
 * pointers that own nothing. AddComponent notes which hooks the type has while T is still known,
 * then passes the component on to Attach as a plain Component. Searches skip components already
 * torn down, but still find those of an object merely marked for destruction.
 */
#pragma once
// A scene object: name, active flag, hierarchy, layer, tag, transform, components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace pitfolk {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  int layer = 0;
  std::string tag = "Untagged";

  [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  [[nodiscard]] GameObject* parent() const { return parent_; }
  [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world position when worldPositionStays, else keeps the local values.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  [[nodiscard]] GameObject* FindChild(std::string_view childName) const;

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] Scene& scene() const { return *scene_; }
  [[nodiscard]] Platform& platform() const;

  // On an active object outside a build, OnCreate has already run when this returns, so values set
  // through the returned reference come too late for it. In a prefab's builder they are in time,
  // as the hooks wait for Scene::EndBuild.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    // Attach leads to the scene's hook lists, which are joined by these flags, so they come first.
    owned->hasUpdate_ = HasOwnUpdate<T>();
    owned->hasPhysicsStep_ = HasOwnPhysicsStep<T>();
    Attach(std::move(owned), typeid(T).hash_code());
    return ref;
  }

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = Component::As<T>(c.get()); t != nullptr && !c->destroyed_) return t;
    }
    return nullptr;
  }

  // Depth first, this object before its children.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_) {
      if (T* t = GetComponent<T>()) return t;
    }
    for (GameObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  // Appends to out without clearing it. An inactive object ends the branch, since its children are
  // inactive too.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = Component::As<T>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
    }
    for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
  }

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

  // Delivered by the physics world after the step.
  void SendTriggerEnter(Collider& other);

  [[nodiscard]] bool isDestroyed() const { return pendingDestroy_; }
  [[nodiscard]] bool survivesSceneLoads() const { return survives_; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Component;

  void Attach(std::unique_ptr<Component> component, std::size_t typeHash);
  void RefreshHierarchyActive();
  void BecameActive();
  void BecameInactive();

  // A pointer, as Scene::Adopt moves the object to another scene.
  Scene* scene_;
  // Place in its scene's list of objects; later objects have larger numbers.
  std::uint64_t order_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  bool activeSelf_ = true;
  // activeSelf_ combined with the parent's activeInHierarchy_, kept by RefreshHierarchyActive.
  bool activeInHierarchy_ = true;
  // Set by Scene::Destroy; the object stays in memory until FlushDestroyed.
  bool pendingDestroy_ = false;
  // Set once the destroy hooks have run; FlushDestroyed frees only objects with this set.
  bool tornDown_ = false;
  bool survives_ = false;
};

}  // namespace pitfolk

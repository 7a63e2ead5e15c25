#pragma once
// A scene owns its objects and runs their components' hooks in the order of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"

namespace pitfolk {

class Platform;
class Report;

class Scene {
 public:
  Scene(Platform& platform, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] Platform& platform() const { return platform_; }

  GameObject& CreateObject(std::string objectName, GameObject* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, glm::vec3 position,
                          glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                          GameObject* parent = nullptr);
  // Takes effect at the end of the frame, with the object's children.
  void Destroy(GameObject& object);

  // While a build is open, on-creation steps wait until it closes, so a builder
  // can wire references between components before any of them runs.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // Order of first-frame steps between component types; lower runs first.
  template <class T>
  void SetExecutionOrder(int order) {
    executionOrder_[typeid(T).hash_code()] = order;
  }
  [[nodiscard]] int ExecutionOrderOf(std::size_t typeHash) const;

  // First component of the type on a live (active, not destroyed) object.
  template <class T>
  [[nodiscard]] T* FindFirstComponent() const {
    for (const auto& o : objects_) {
      if (o->pendingDestroy_ || !o->activeInHierarchy_) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->pendingDestroy_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (const auto& c : o->components_) {
        if (auto* t = Component::As<T>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
      }
    }
  }
  // By name, active objects only unless asked.
  [[nodiscard]] GameObject* Find(std::string_view objectName, bool includeInactive = false) const;

  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Steps of the frame.
  void RunPhysicsStep();
  void RunFirstFrames();
  void RunUpdates();
  void FlushDestroyed();
  void DeliverFocus(bool hasFocus);
  void DeliverQuit();
  void Describe(Report& report) const;

  [[nodiscard]] std::size_t pendingFirstFrames() const { return startQueue_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  void ComponentAdded(Component& c);
  void Activate(Component& c);
  void QueueStart(Component& c);
  void Deactivate(Component& c);
  void Teardown(GameObject& o);
  std::unique_ptr<GameObject> Release(GameObject& o);
  void Adopt(std::unique_ptr<GameObject> o);
  // The components of one per-frame hook, in the order of their objects and then of their
  // places on them: the order a walk over every component would meet them in.
  struct HookList {
    std::vector<Component*> members;
    // Joined when the running pass is over, as a walk does not meet what it did not start with.
    std::vector<Component*> joining;
    bool running = false;
    bool holes = false;
  };
  static void Join(HookList& list, Component& c);
  static void Leave(HookList& list, const GameObject& o);
  // One per-frame hook on every started, enabled component of the active objects, in order.
  template <void (Component::*Hook)()>
  static void RunStartedHook(HookList& list);

  Platform& platform_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> pendingCreate_;
  std::unordered_map<std::size_t, int> executionOrder_;
  HookList updates_;
  HookList physicsSteps_;
  std::uint64_t nextOrder_ = 0;
  int buildDepth_ = 0;
  bool hasPendingDestroy_ = false;
};

}  // namespace pitfolk

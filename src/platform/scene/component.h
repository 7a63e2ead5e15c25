#pragma once
// Base of every piece of game logic attached to a scene object. The engine
// calls the hooks at the moments of the frame written down in design.md.
#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "platform/routine/routine.h"

namespace pitfolk {

class Collider;
class GameObject;
class Platform;
class Report;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& transform() const;
  // The object a component is on; null for no component (a report's optional buttons).
  [[nodiscard]] static GameObject* ObjectOf(const Component* component) {
    return component != nullptr ? component->gameObject_ : nullptr;
  }
  [[nodiscard]] Platform& platform() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;

  // Timed routines belong to this component: they stop when its object is
  // deactivated or destroyed. The routine runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Hooks, in the order a component meets them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnFocusChange(bool /*hasFocus*/) {}
  virtual void OnQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Fields, labels and screens of this component for the headless report.
  virtual void Describe(Report& /*report*/) const {}

  [[nodiscard]] bool hasStarted() const { return started_; }

  // The component as a T, or null. A final T can only be the component's own type, which the
  // type's hash rules out without the runtime type walk; a base type needs that walk.
  template <class T>
  [[nodiscard]] static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
      static const std::size_t hash = typeid(T).hash_code();
      if (c->typeHash_ != hash) return nullptr;
    }
    return dynamic_cast<T*>(c);
  }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  int executionOrder_ = 0;
  // Place among its object's components, and which per-frame hooks its class has of its own:
  // the scene calls those only on components that have them.
  std::size_t slot_ = 0;
  std::size_t typeHash_ = 0;
  bool hasUpdate_ = true;
  bool hasPhysicsStep_ = true;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool destroyed_ = false;
};

// Whether T, or a class between it and Component, declares the hook itself. Where that cannot
// be told (a hook declared private), it is taken to be there.
template <class T>
constexpr bool HasOwnUpdate() {
  if constexpr (requires { &T::OnUpdate; }) {
    return !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
  } else {
    return true;
  }
}
template <class T>
constexpr bool HasOwnPhysicsStep() {
  if constexpr (requires { &T::OnPhysicsStep; }) {
    return !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
  } else {
    return true;
  }
}

}  // namespace pitfolk

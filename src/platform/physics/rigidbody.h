#pragma once
// Makes the Collider on the same object a moving body: dynamic (gravity,
// contacts, torque) or kinematic (moved only by MovePosition or its
// transform). Values set before the collider registers are kept and applied
// when it does.
#include <glm/vec3.hpp>

#include "platform/physics/rigidbody_constraints.h"
#include "platform/scene/component.h"

namespace pitfolk {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  [[nodiscard]] float mass() const { return mass_; }
  void SetMass(float mass);
  [[nodiscard]] bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool isKinematic);
  [[nodiscard]] RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  [[nodiscard]] glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  [[nodiscard]] glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 velocity);
  // Acts during the next physics step, as a force does.
  void AddTorque(glm::vec3 torque);
  // The body goes there in the next physics step; the last call before it wins.
  void MovePosition(glm::vec3 position);
  [[nodiscard]] bool IsSleeping() const;
  void WakeUp();

  [[nodiscard]] Collider* collider() const { return collider_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider;

  [[nodiscard]] PhysicsWorld* world() const;
  void Detach();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Collider* collider_ = nullptr;
};

}  // namespace pitfolk

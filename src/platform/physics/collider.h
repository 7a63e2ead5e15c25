#pragma once
// A box, sphere, capsule or cylinder on a scene object. Without a Rigidbody on
// the same object it is static and follows its object wherever game code puts
// it; with one, the body moves the object. Disabling the component (or its
// object) takes it out of the world: it is then neither hit nor collides.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/body_id.h"
#include "platform/physics/shape_desc.h"
#include "platform/scene/component.h"

namespace pitfolk {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider() = default;
  explicit Collider(const ShapeDesc& shape, bool isTrigger = false)
      : shape_(shape), isTrigger_(isTrigger) {}
  ~Collider() override;

  [[nodiscard]] const ShapeDesc& shape() const { return shape_; }
  void SetShape(const ShapeDesc& shape);
  [[nodiscard]] ShapeDesc::Kind kind() const { return shape_.kind; }
  void SetCenter(glm::vec3 center);
  void SetSize(glm::vec3 size);
  void SetRadius(float radius);
  void SetHeight(float height);

  [[nodiscard]] bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool isTrigger);

  [[nodiscard]] Rigidbody* attachedRigidbody() const { return rigidbody_; }
  // The world's name for this collider's body; empty while not registered.
  [[nodiscard]] BodyId body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  void Register();
  void Unregister();
  void AttachRigidbody(Rigidbody* rigidbody);
  void ApplyShape();

  ShapeDesc shape_;
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  BodyId body_;
  Rigidbody* rigidbody_ = nullptr;
  glm::vec3 scale_{1.0f};
  // Transform version last pushed to or read from the body.
  std::uint64_t seenVersion_ = 0;
};

}  // namespace pitfolk

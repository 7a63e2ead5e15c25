#pragma once
// The nearest thing a cast met.
#include <string>

#include <glm/vec3.hpp>

#include "platform/physics/body_id.h"

namespace pitfolk {

class Collider;
class GameObject;

struct PhysicsHit {
  BodyId body;
  Collider* collider = nullptr;      // null for a body that no collider owns
  GameObject* gameObject = nullptr;  // the collider's object
  void* user = nullptr;
  int layer = 0;           // the layer when the cast ran
  glm::vec3 point{0.0f};   // on the surface that was hit
  glm::vec3 normal{0.0f};  // of that surface, unit length
  float distance = 0.0f;   // how far the ray or the sphere's centre travelled

  // The object's tag; "" for a body without one.
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(const std::string& t) const { return tag() == t; }
};

}  // namespace pitfolk

#pragma once
// The nearest thing a cast met.
#include <glm/vec3.hpp>

#include "platform/physics/body_id.h"

namespace pitfolk {

struct PhysicsHit {
  BodyId body;
  void* user = nullptr;
  int layer = 0;
  glm::vec3 point{0.0f};   // on the surface that was hit
  glm::vec3 normal{0.0f};  // of that surface, unit length
  float distance = 0.0f;   // how far the ray or the sphere's centre travelled
};

}  // namespace pitfolk

#pragma once
// Bodies for tests that drive a PhysicsWorld directly, and its steps.
#include <glm/vec3.hpp>

#include "platform/physics/physics_world.h"

namespace pitfolk::testing {

inline BodyDesc BoxBody(glm::vec3 center, glm::vec3 size, BodyType type = BodyType::Static) {
  BodyDesc d;
  d.shape = ShapeDesc::Box(size);
  d.type = type;
  d.position = center;
  return d;
}

inline BodyDesc BallBody(glm::vec3 center, float radius, BodyType type = BodyType::Static) {
  BodyDesc d;
  d.shape = ShapeDesc::Sphere(radius);
  d.type = type;
  d.position = center;
  return d;
}

inline void StepWorld(PhysicsWorld& world, int n) {
  for (int i = 0; i < n; ++i) world.Step();
}

}  // namespace pitfolk::testing

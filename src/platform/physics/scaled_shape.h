#pragma once
// A collider's shape with its object's scale applied: the sizes the world
// simulates and the exact distances that overlaps and casts are judged by.
#include <glm/vec3.hpp>

#include "platform/physics/shape_desc.h"

namespace pitfolk {

struct ScaledShape {
  ShapeDesc::Kind kind = ShapeDesc::Kind::Box;
  glm::vec3 center{0.0f};       // offset from the object's origin, scaled
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule, cylinder
  float halfHeight = 1.0f;      // capsule (to the tip), cylinder (to the cap)

  // Negative sizes count as their magnitude; a capsule is never shorter than its sphere.
  [[nodiscard]] static ScaledShape From(const ShapeDesc& desc, glm::vec3 scale);

  // Distance from a point in the shape's own frame (centre at the origin) to
  // its surface: negative inside, zero on it.
  [[nodiscard]] float SignedDistance(glm::vec3 local) const;
};

}  // namespace pitfolk

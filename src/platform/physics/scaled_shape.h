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

  // Casts a sphere of the given radius (0: a ray) from a point outside the
  // shape along a unit direction, in the shape's own frame. On a hit within
  // maxDistance sets how far the centre travelled and the surface normal.
  // A sphere against a cylinder is left to the general solver.
  [[nodiscard]] bool CanCast(float sphereRadius) const {
    return kind != ShapeDesc::Kind::Cylinder || sphereRadius == 0.0f;
  }
  bool Cast(glm::vec3 origin, glm::vec3 direction, float sphereRadius, float maxDistance,
            float& distance, glm::vec3& normal) const;
};

}  // namespace pitfolk

#pragma once
// The shape of a collider in its object's own axes, before the object's scale.
#include <glm/vec3.hpp>

namespace pitfolk {

struct ShapeDesc {
  // A plane is endless ground through the centre, facing the object's +y; it never moves.
  enum class Kind { Box, Sphere, Capsule, Cylinder, Plane };

  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};  // offset from the object's origin
  glm::vec3 size{1.0f};    // box: full extents
  float radius = 0.5f;     // sphere, capsule, cylinder
  float height = 2.0f;     // capsule, cylinder: full height along the object's y axis

  [[nodiscard]] static ShapeDesc Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
    ShapeDesc s;
    s.kind = Kind::Box;
    s.size = size;
    s.center = center;
    return s;
  }
  [[nodiscard]] static ShapeDesc Sphere(float radius, glm::vec3 center = glm::vec3(0.0f)) {
    ShapeDesc s;
    s.kind = Kind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
  }
  [[nodiscard]] static ShapeDesc Capsule(float radius, float height,
                                         glm::vec3 center = glm::vec3(0.0f)) {
    ShapeDesc s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
  }
  [[nodiscard]] static ShapeDesc Cylinder(float radius, float height,
                                          glm::vec3 center = glm::vec3(0.0f)) {
    ShapeDesc s;
    s.kind = Kind::Cylinder;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
  }
  [[nodiscard]] static ShapeDesc Plane(glm::vec3 center = glm::vec3(0.0f)) {
    ShapeDesc s;
    s.kind = Kind::Plane;
    s.center = center;
    return s;
  }
};

}  // namespace pitfolk

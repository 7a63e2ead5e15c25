#pragma once
// One particle of an effect at a moment: offset from the effect's origin in effect
// units (the object's scale in the world, half the rect's width on the UI), y up.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pitfolk {

struct Particle {
  glm::vec3 offset{0.0f};
  float size = 0.1f;
  glm::vec4 color{1.0f};
};

}  // namespace pitfolk

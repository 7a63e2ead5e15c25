#pragma once
// One shared corner of an indexed mesh as the scene shader reads it. It carries no
// normal: the shader finds each face's own from the screen, so faces can share corners.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pitfolk {

struct MeshPoint {
  glm::vec3 position{0.0f};
  // rgb, and w = 1 to multiply it by the material colour (0 keeps the rgb as it is).
  glm::vec4 tint{1.0f};
  // x: how much of the walk swing it follows (+1 left leg, -1 right leg, 0 none);
  // y: height of the joint it swings about.
  glm::vec2 limb{0.0f};
};

}  // namespace pitfolk

#pragma once
// One corner of a flat-shaded triangle as MeshBuilder makes it; the library welds
// equal corners into MeshPoints for the GPU.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pitfolk {

struct MeshVertex {
  glm::vec3 position{0.0f};
  // The face's normal: every corner of a triangle carries the same one.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  // rgb, and w = 1 to multiply it by the material colour (0 keeps the rgb as it is).
  glm::vec4 tint{1.0f};
  // x: how much of the walk swing this corner follows (+1 left leg, -1 right leg, 0 none);
  // y: height of the joint it swings about.
  glm::vec2 limb{0.0f};
};

}  // namespace pitfolk

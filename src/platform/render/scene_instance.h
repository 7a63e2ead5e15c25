#pragma once
// One drawn copy of a mesh as the scene shaders read it from the instance buffer.
#include <glm/vec4.hpp>

namespace pitfolk {

struct SceneInstance {
  // The top three rows of the model matrix: world = (dot(row0, p), dot(row1, p), dot(row2, p)).
  glm::vec4 rows[3]{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
  glm::vec4 color{1.0f};
  // Leg swing in radians.
  float swing = 0.0f;
};

}  // namespace pitfolk

#pragma once
// The six planes of what a camera sees, to skip objects wholly outside it.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pitfolk {

class ViewFrustum {
 public:
  explicit ViewFrustum(const glm::mat4& viewProj);
  // True only when no part of the ball can show.
  [[nodiscard]] bool Misses(glm::vec3 center, float radius) const;

 private:
  // xyz: unit normal pointing inside, w: offset.
  glm::vec4 planes_[6];
};

}  // namespace pitfolk

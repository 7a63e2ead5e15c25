#include "platform/render/view_frustum.h"

#include <cstddef>

#include <glm/geometric.hpp>

namespace pitfolk {

ViewFrustum::ViewFrustum(const glm::mat4& viewProj) {
  // A point is seen when -w <= x, y, z <= w in clip space: each bound is a plane made
  // of the matrix's w row plus or minus another row.
  const auto row = [&viewProj](int r) {
    return glm::vec4(viewProj[0][r], viewProj[1][r], viewProj[2][r], viewProj[3][r]);
  };
  const glm::vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    const std::size_t first = static_cast<std::size_t>(axis) * 2;
    planes_[first] = w + row(axis);
    planes_[first + 1] = w - row(axis);
  }
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool ViewFrustum::Misses(glm::vec3 center, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return true;
  }
  return false;
}

}  // namespace pitfolk

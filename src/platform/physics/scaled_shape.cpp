#include "platform/physics/scaled_shape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace pitfolk {

namespace {

// Sizes that are not numbers become zero so that no NaN reaches the solver.
float Size(float v) { return std::isfinite(v) ? std::fabs(v) : 0.0f; }

}  // namespace

ScaledShape ScaledShape::From(const ShapeDesc& desc, glm::vec3 scale) {
  const glm::vec3 s(Size(scale.x), Size(scale.y), Size(scale.z));
  ScaledShape out;
  out.kind = desc.kind;
  out.center = glm::vec3(std::isfinite(desc.center.x) ? desc.center.x : 0.0f,
                         std::isfinite(desc.center.y) ? desc.center.y : 0.0f,
                         std::isfinite(desc.center.z) ? desc.center.z : 0.0f) *
               glm::vec3(scale.x, scale.y, scale.z);
  if (!std::isfinite(out.center.x + out.center.y + out.center.z)) out.center = glm::vec3(0.0f);
  const float across = std::max(s.x, s.z);
  switch (desc.kind) {
    case ShapeDesc::Kind::Box:
      out.halfExtents = 0.5f * glm::vec3(Size(desc.size.x), Size(desc.size.y),
                                         Size(desc.size.z)) * s;
      break;
    case ShapeDesc::Kind::Sphere:
      out.radius = Size(desc.radius) * std::max(across, s.y);
      break;
    case ShapeDesc::Kind::Capsule:
      out.radius = Size(desc.radius) * across;
      out.halfHeight = std::max(0.5f * Size(desc.height) * s.y, out.radius);
      break;
    case ShapeDesc::Kind::Cylinder:
      out.radius = Size(desc.radius) * across;
      out.halfHeight = 0.5f * Size(desc.height) * s.y;
      break;
    case ShapeDesc::Kind::Plane:
      break;
  }
  return out;
}

float ScaledShape::SignedDistance(glm::vec3 p) const {
  switch (kind) {
    case ShapeDesc::Kind::Box: {
      const glm::vec3 q = glm::abs(p) - halfExtents;
      const float outside = glm::length(glm::max(q, glm::vec3(0.0f)));
      const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
      return outside + inside;
    }
    case ShapeDesc::Kind::Sphere:
      return glm::length(p) - radius;
    case ShapeDesc::Kind::Capsule: {
      const float segment = halfHeight - radius;
      const glm::vec3 nearest(0.0f, std::clamp(p.y, -segment, segment), 0.0f);
      return glm::length(p - nearest) - radius;
    }
    case ShapeDesc::Kind::Cylinder: {
      const glm::vec2 d(glm::length(glm::vec2(p.x, p.z)) - radius, std::fabs(p.y) - halfHeight);
      const float outside = glm::length(glm::max(d, glm::vec2(0.0f)));
      const float inside = std::min(std::max(d.x, d.y), 0.0f);
      return outside + inside;
    }
    case ShapeDesc::Kind::Plane:
      return p.y;
  }
  return 0.0f;
}

}  // namespace pitfolk

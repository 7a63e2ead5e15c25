/*
 * Turns a shape description and an object's scale into plain sizes, then measures distances and
 * casts against them. Points and rays must already be in the shape's own frame, since the stored
 * centre is not applied here. Casting a sphere is treated as casting a ray at the shape grown by
 * the sphere's radius: Cast picks the routine for the kind, which finds the nearest entry and its
 * normal, and Cast then applies the distance limit. Directions must have unit length, or the
 * results are not distances.
 */
#include "platform/physics/scaled_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace pitfolk {

namespace {

// Sizes that are not numbers become zero so that no NaN reaches the solver.
float Size(float v) {
  return std::isfinite(v) ? std::fabs(v) : 0.0f;
}

// The nearest t >= 0 at which o + t d meets a sphere of radius r at c.
bool RaySphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float& t) {
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float k = glm::dot(m, m) - r * r;
  // Outside the sphere and heading away from it.
  if (k > 0.0f && b > 0.0f) return false;
  const float disc = b * b - k;
  if (disc < 0.0f) return false;
  // A start inside gives a negative root, which becomes 0. From 5 away, straight at a sphere of
  // radius 1: b = -5, k = 24, disc = 1, t = 4.
  t = std::max(-b - std::sqrt(disc), 0.0f);
  return true;
}

// A ray against a capsule whose core runs along `axis` through c, half-length s. The axis is
// known where it is called, so the indices below are too.
template <int axis>
bool RayCapsule(glm::vec3 o, glm::vec3 d, glm::vec3 c, float s, float r, float& t,
                glm::vec3& normal) {
  constexpr int u = (axis + 1) % 3;
  constexpr int v = (axis + 2) % 3;
  const glm::vec3 m = o - c;
  bool hit = false;
  float best = std::numeric_limits<float>::infinity();
  const float a = d[u] * d[u] + d[v] * d[v];
  // A ray along the axis cannot enter through the side; only the end spheces can stop it.
  if (a > 1e-12f) {
    const float b = m[u] * d[u] + m[v] * d[v];
    const float k = m[u] * m[u] + m[v] * m[v] - r * r;
    const float disc = b * b - a * k;
    if (disc >= 0.0f) {
      const float side = (-b - std::sqrt(disc)) / a;
      const float along = m[axis] + side * d[axis];
      // The quadratic describes an endless tube, so a hit beyond the core's ends is left to the
      // end spheres.
      if (side >= 0.0f && std::fabs(along) <= s) {
        best = side;
        hit = true;
        normal = glm::vec3(0.0f);
        normal[u] = (m[u] + side * d[u]) / r;
        normal[v] = (m[v] + side * d[v]) / r;
      }
    }
  }
  for (float end : {-s, s}) {
    glm::vec3 cap(0.0f);
    cap[axis] = end;
    float te = 0.0f;
    if (RaySphere(m, d, cap, r, te) && te < best) {
      best = te;
      hit = true;
      normal = (m + te * d - cap) / r;
    }
  }
  t = best;
  return hit;
}

// Entry of a ray into a box of half extents h: the slab test.
bool RayBox(glm::vec3 o, glm::vec3 d, glm::vec3 h, float& t, glm::vec3& normal) {
  float enter = 0.0f;
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - o[i]) / d[i];
    float t1 = (h[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    // The ray is inside the box once it has entered all three slabs, so the latest entry counts,
    // and its axis gives the normal. With h = 1, from x = -3 along +x: entry 2, exit 4, normal -x.
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (enterAxis < 0) return false;  // starts inside
  t = enter;
  normal = glm::vec3(0.0f);
  normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

// A ray against a box of half extents h grown by r (rounded edges and corners).
bool RayRoundedBox(glm::vec3 o, glm::vec3 d, glm::vec3 h, float r, float& t, glm::vec3& normal) {
  float face = 0.0f;
  glm::vec3 faceNormal(0.0f);
  if (!RayBox(o, d, h + glm::vec3(r), face, faceNormal)) return false;
  const glm::vec3 p = o + face * d;
  int outside = 0;
  for (int i = 0; i < 3; ++i) outside += std::fabs(p[i]) > h[i] ? 1 : 0;
  // Beyond the original box on one axis only, the grown box's flat face is the true surface. With
  // h = 1 and r = 0.5, (1.5, 0.2, 0.3) is such a hit, while (1.5, 1.3, 0) lies where the grown box
  // has a square edge and the real shape a round one.
  if (outside <= 1) {
    t = face;
    normal = faceNormal;
    return true;
  }
  // Near an edge or a corner: the nearest of the edge capsules.
  bool hit = false;
  float best = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (float su : {-1.0f, 1.0f}) {
      for (float sv : {-1.0f, 1.0f}) {
        glm::vec3 c(0.0f);
        // The middle of one of the box's twelve edges; the capsules' round ends also form the
        // corners.
        c[u] = su * h[u];
        c[v] = sv * h[v];
        float te = 0.0f;
        glm::vec3 ne(0.0f);
        // The axis is a template argument and so must be a constant in each call.
        const bool met = axis == 0   ? RayCapsule<0>(o, d, c, h[axis], r, te, ne)
                         : axis == 1 ? RayCapsule<1>(o, d, c, h[axis], r, te, ne)
                                     : RayCapsule<2>(o, d, c, h[axis], r, te, ne);
        if (met && te < best) {
          best = te;
          normal = ne;
          hit = true;
        }
      }
    }
  }
  t = best;
  return hit;
}

// A ray against an upright cylinder: its side and its two caps.
bool RayCylinder(glm::vec3 o, glm::vec3 d, float r, float hh, float& t, glm::vec3& normal) {
  bool hit = false;
  float best = std::numeric_limits<float>::infinity();
  const float a = d.x * d.x + d.z * d.z;
  if (a > 1e-12f) {
    const float b = o.x * d.x + o.z * d.z;
    const float k = o.x * o.x + o.z * o.z - r * r;
    const float disc = b * b - a * k;
    if (disc >= 0.0f) {
      const float side = (-b - std::sqrt(disc)) / a;
      if (side >= 0.0f && std::fabs(o.y + side * d.y) <= hh) {
        best = side;
        hit = true;
        normal = glm::vec3(o.x + side * d.x, 0.0f, o.z + side * d.z) / r;
      }
    }
  }
  if (std::fabs(d.y) > 1e-12f) {
    for (float cap : {-hh, hh}) {
      const float tc = (cap - o.y) / d.y;
      const glm::vec3 p = o + tc * d;
      // The plane of a cap counts only within its disc. Straight down from y = 5 with hh = 2, the
      // lower cap gives 7, then the upper one replaces it with 3.
      if (tc >= 0.0f && tc < best && p.x * p.x + p.z * p.z <= r * r) {
        best = tc;
        hit = true;
        normal = glm::vec3(0.0f, cap > 0.0f ? 1.0f : -1.0f, 0.0f);
      }
    }
  }
  t = best;
  return hit;
}

}  // namespace

ScaledShape ScaledShape::From(const ShapeDesc& desc, glm::vec3 scale) {
  const glm::vec3 s(Size(scale.x), Size(scale.y), Size(scale.z));
  ScaledShape out;
  out.kind = desc.kind;
  // The offset keeps the sign of the scale while sizes lose it: at scale -2, a centre at 1 moves
  // to -2 and a box of size 1 gets half extent 1.
  out.center = glm::vec3(std::isfinite(desc.center.x) ? desc.center.x : 0.0f,
                         std::isfinite(desc.center.y) ? desc.center.y : 0.0f,
                         std::isfinite(desc.center.z) ? desc.center.z : 0.0f) *
               glm::vec3(scale.x, scale.y, scale.z);
  // One infinite or NaN part spoils the sum, so a single test covers all three.
  if (!std::isfinite(out.center.x + out.center.y + out.center.z)) out.center = glm::vec3(0.0f);
  // A round cross-section cannot stretch unevenly, so the larger of the two scales decides.
  const float across = std::max(s.x, s.z);
  switch (desc.kind) {
    case ShapeDesc::Kind::Box:
      out.halfExtents =
          0.5f * glm::vec3(Size(desc.size.x), Size(desc.size.y), Size(desc.size.z)) * s;
      break;
    case ShapeDesc::Kind::Sphere:
      out.radius = Size(desc.radius) * std::max(across, s.y);
      break;
    case ShapeDesc::Kind::Capsule:
      out.radius = Size(desc.radius) * across;
      // SignedDistance clamps to the core's half-length, which must not be negative. Radius 0.5
      // and height 2 at scale (3, 1, 1) give radius 1.5 and half height 1, raised to 1.5: a
      // sphere.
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
      // At most one of the two terms is nonzero. With half extents 1, (3, 0, 0) gives 2 + 0 and
      // (0.5, 0, 0) gives 0 - 0.5.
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
      // Distances past the side and past the cap reduce the cylinder to a box in two dimensions.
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

bool ScaledShape::Cast(glm::vec3 o, glm::vec3 d, float r, float maxDistance, float& distance,
                       glm::vec3& normal) const {
  float t = 0.0f;
  glm::vec3 n(0.0f);
  bool hit = false;
  switch (kind) {
    case ShapeDesc::Kind::Box:
      // A plain ray takes the sharp box, since the edge capsules divide by their radius.
      hit = r > 0.0f ? RayRoundedBox(o, d, halfExtents, r, t, n) : RayBox(o, d, halfExtents, t, n);
      break;
    case ShapeDesc::Kind::Sphere:
      hit = RaySphere(o, d, glm::vec3(0.0f), radius + r, t);
      if (hit) n = (o + t * d) / (radius + r);
      break;
    case ShapeDesc::Kind::Capsule:
      hit = RayCapsule<1>(o, d, glm::vec3(0.0f), halfHeight - radius, radius + r, t, n);
      break;
    case ShapeDesc::Kind::Cylinder:
      hit = r == 0.0f && RayCylinder(o, d, radius, halfHeight, t, n);
      break;
    case ShapeDesc::Kind::Plane:
      if (o.y > r && d.y < 0.0f) {
        t = (o.y - r) / -d.y;
        n = glm::vec3(0.0f, 1.0f, 0.0f);
        hit = true;
      }
      break;
  }
  // Written as a negation so that a NaN distance is also a miss; the outputs are then left
  // untouched.
  if (!hit || !(t <= maxDistance)) return false;
  distance = t;
  normal = n;
  return true;
}

}  // namespace pitfolk

/*
 * Builds simple solids and flat shapes as lists of separate triangles. Each shape works out its
 * corners in local space and passes them to Face or FaceDir, which apply the current transform and
 * tell Emit which way is outward. Emit settles winding and normal there, so the shapes may list
 * their corners in either direction. Tint, limb and transform are state shared by the calls: they
 * affect the triangles added afterwards, not those already in the output.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace pitfolk {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;

glm::vec3 Around(float radius, float y, int i, int segments) {
  // The last step lands exactly on the first, so the seam's corners can be shared.
  const float a = kTwoPi * static_cast<float>(i % segments) / static_cast<float>(segments);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}
}  // namespace

void MeshBuilder::SetTint(glm::vec3 rgb, bool byMaterial) {
  // The fourth component carries the byMaterial choice to each vertex as 1 or 0.
  tint_ = glm::vec4(rgb, byMaterial ? 1.0f : 0.0f);
}

void MeshBuilder::SetLimb(float swing, float pivotY) {
  limb_ = {swing, pivotY};
}

// Only the sign of the dot product with outward matters, so outward needs no particular length.
// When the normal points the wrong way, b and c are swapped along with its negation, which keeps
// winding and normal in agreement.
void MeshBuilder::Emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // Slivers at the poles of lathed shapes add nothing.
  if (len < 1e-9f) return;
  n /= len;
  if (glm::dot(n, outward) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  // Corners are not shared between triangles: each gets its own three vertices with the face's
  // normal, so edges stay hard.
  for (const glm::vec3& p : {a, b, c}) out_.vertices.push_back(MeshVertex{p, n, tint_, limb_});
}

// Outward is taken as the direction from an interior point to the triangle's centroid, both after
// the transform. This holds for convex solids, where every face looks away from such a point.
void MeshBuilder::Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  const auto at = [this](glm::vec3 p) { return glm::vec3(transform_ * glm::vec4(p, 1.0f)); };
  const glm::vec3 ta = at(a), tb = at(b), tc = at(c);
  Emit(ta, tb, tc, (ta + tb + tc) / 3.0f - at(inside));
}

void MeshBuilder::FaceDir(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
  const auto at = [this](glm::vec3 p) { return glm::vec3(transform_ * glm::vec4(p, 1.0f)); };
  // The 3x3 part leaves out translation, which must not shift a direction.
  Emit(at(a), at(b), at(c), glm::mat3(transform_) * outward);
}

// The corners must go round the outline, since the quad is split along the diagonal from a to c.
void MeshBuilder::QuadDir(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
  FaceDir(a, b, c, outward);
  FaceDir(a, c, d, outward);
}

void MeshBuilder::Box(glm::vec3 lo, glm::vec3 hi) {
  const glm::vec3 c = (lo + hi) * 0.5f;
  const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                          {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                          {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  // Corner numbers go round each side's outline, so both triangles share the diagonal from the
  // first to the third.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
  for (const auto& f : faces) {
    Face(p[f[0]], p[f[1]], p[f[2]], c);
    Face(p[f[0]], p[f[2]], p[f[3]], c);
  }
}

// Turns a profile of (radius, height) points around the y axis, joining each neighbouring pair by
// a band of quads. Where a radius is 0, two corners of the quad coincide and Emit drops the empty
// triangle, so a cap becomes a plain fan.
void MeshBuilder::Lathe(const std::vector<glm::vec2>& profile, int segments) {
  if (profile.size() < 2) return;
  // Convex solids only: the middle of the profile's height is inside.
  const glm::vec3 inside(0.0f, (profile.front().y + profile.back().y) * 0.5f, 0.0f);
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const glm::vec2 top = profile[k];
    const glm::vec2 bottom = profile[k + 1];
    for (int i = 0; i < segments; ++i) {
      const glm::vec3 a = Around(top.x, top.y, i, segments);
      const glm::vec3 b = Around(top.x, top.y, i + 1, segments);
      const glm::vec3 c = Around(bottom.x, bottom.y, i + 1, segments);
      const glm::vec3 d = Around(bottom.x, bottom.y, i, segments);
      Face(a, b, c, inside);
      Face(a, c, d, inside);
    }
  }
}

void MeshBuilder::Cylinder(float radius, float y0, float y1, int segments) {
  // The points on the axis close both ends. With 8 segments the wall gives 16 triangles and each
  // cap 8, 32 in all.
  Lathe({{0.0f, y1}, {radius, y1}, {radius, y0}, {0.0f, y0}}, segments);
}

void MeshBuilder::Cone(float radius, float y0, float y1, int segments) {
  Lathe({{0.0f, y1}, {radius, y0}, {0.0f, y0}}, segments);
}

void MeshBuilder::Sphere(glm::vec3 center, float radius, int segments, int rings) {
  std::vector<glm::vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    // Runs from 0 at the top pole to pi at the bottom: with 4 rings the steps are 45 degrees
    // apart.
    const float t = static_cast<float>(k) / static_cast<float>(rings) * 2.0f * kHalfPi;
    profile.push_back({radius * std::sin(t), radius * std::cos(t)});
  }
  const glm::mat4 saved = transform_;
  // A translation by center, multiplied on the right so that center is read in the caller's local
  // space. The saved transform is put back after the lathe.
  transform_ = saved * glm::mat4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                 0.0f, center.x, center.y, center.z, 1.0f);
  Lathe(profile, segments);
  transform_ = saved;
}

void MeshBuilder::Hemisphere(glm::vec3 center, float radius, int segments, int rings) {
  std::vector<glm::vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(rings) * kHalfPi;
    profile.push_back({radius * std::sin(t), radius * std::cos(t)});
  }
  // Returns the profile to the axis, which closes the flat base. rings must be at least 1, as the
  // angle is divided by it.
  profile.push_back({0.0f, 0.0f});
  const glm::mat4 saved = transform_;
  transform_ = saved * glm::mat4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                 0.0f, center.x, center.y, center.z, 1.0f);
  Lathe(profile, segments);
  transform_ = saved;
}

// y0 and y1 are the outer tips, so the straight wall spans y0 + radius to y1 - radius. With radius
// 0.5 from 0 to 2 it runs from 0.5 to 1.5, and the heights should be at least two radii apart. The
// wall itself is the band between the last point of the upper arc and the first of the lower.
void MeshBuilder::Capsule(float radius, float y0, float y1, int segments, int rings) {
  std::vector<glm::vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(rings) * kHalfPi;
    profile.push_back({radius * std::sin(t), y1 - radius + radius * std::cos(t)});
  }
  for (int k = rings; k >= 0; --k) {
    const float t = static_cast<float>(k) / static_cast<float>(rings) * kHalfPi;
    profile.push_back({radius * std::sin(t), y0 + radius - radius * std::cos(t)});
  }
  Lathe(profile, segments);
}

void MeshBuilder::Disc(float radius, float y, int segments) {
  const glm::vec3 center(0.0f, y, 0.0f);
  for (int i = 0; i < segments; ++i) {
    // In this order the triangles would face down, since x cross z is -y; the upward direction
    // makes Emit turn them over.
    FaceDir(center, Around(radius, y, i, segments), Around(radius, y, i + 1, segments),
            {0.0f, 1.0f, 0.0f});
  }
}

void MeshBuilder::Ring(float inner, float outer, float y, int segments) {
  for (int i = 0; i < segments; ++i) {
    QuadDir(Around(inner, y, i, segments), Around(outer, y, i, segments),
            Around(outer, y, i + 1, segments), Around(inner, y, i + 1, segments),
            {0.0f, 1.0f, 0.0f});
  }
}

void MeshBuilder::Prism(glm::vec3 lo, glm::vec3 hi) {
  const float midZ = (lo.z + hi.z) * 0.5f;
  // Three tenths of the way up, under the ridge, is inside the triangular cross-section. The ridge
  // runs along x from r0 to r1.
  const glm::vec3 inside((lo.x + hi.x) * 0.5f, lo.y + (hi.y - lo.y) * 0.3f, midZ);
  const glm::vec3 a{lo.x, lo.y, lo.z}, b{hi.x, lo.y, lo.z}, c{hi.x, lo.y, hi.z},
      d{lo.x, lo.y, hi.z}, r0{lo.x, hi.y, midZ}, r1{hi.x, hi.y, midZ};
  Face(a, b, r1, inside);
  Face(a, r1, r0, inside);
  Face(d, c, r1, inside);
  Face(d, r1, r0, inside);
  Face(a, d, r0, inside);
  Face(b, c, r1, inside);
  Face(a, b, c, inside);
  Face(a, c, d, inside);
}

}  // namespace pitfolk

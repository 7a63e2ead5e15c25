#pragma once
// Adds low-poly primitives to a mesh. Every face is wound counter-clockwise seen
// from outside, which the builder ensures from a point inside the solid, so back-face
// culling never eats a face whatever transform placed the part.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh_data.h"

namespace pitfolk {

class MeshBuilder {
 public:
  explicit MeshBuilder(MeshData& out) : out_(out) {}

  // rgb times the material colour, or rgb alone when byMaterial is false.
  void SetTint(glm::vec3 rgb, bool byMaterial = true);
  void SetLimb(float swing, float pivotY);
  void ClearLimb() { SetLimb(0.0f, 0.0f); }
  // Applied to every point added from now on.
  void SetTransform(const glm::mat4& transform) { transform_ = transform; }

  // One face turned away from `inside`, or toward `outward` for the Dir form.
  void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
  void FaceDir(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward);
  void QuadDir(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward);

  void Box(glm::vec3 min, glm::vec3 max);
  // A solid turned about the y axis from (radius, y) points listed top to bottom.
  void Lathe(const std::vector<glm::vec2>& profile, int segments);
  void Cylinder(float radius, float y0, float y1, int segments);
  void Cone(float radius, float y0, float y1, int segments);
  void Sphere(glm::vec3 center, float radius, int segments, int rings);
  void Hemisphere(glm::vec3 center, float radius, int segments, int rings);
  // Total height y0..y1, hemispheres included.
  void Capsule(float radius, float y0, float y1, int segments, int rings);
  // Flat shapes facing up.
  void Disc(float radius, float y, int segments);
  void Ring(float inner, float outer, float y, int segments);
  // A roof: a box whose top edge runs along x at the ridge height.
  void Prism(glm::vec3 min, glm::vec3 max);

 private:
  void Emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward);

  MeshData& out_;
  glm::mat4 transform_{1.0f};
  glm::vec4 tint_{1.0f};
  glm::vec2 limb_{0.0f};
};

}  // namespace pitfolk

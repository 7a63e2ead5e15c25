#pragma once
// What the renderer draws for an object: a named mesh made in code, tinted.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

struct Material {
  glm::vec4 color{1.0f};
};

class MeshRenderer : public Component {
 public:
  // "box", "capsule", "cylinder", "sphere", "agent", "pit", ... (the renderer's meshes).
  std::string mesh = "box";
  // Size of the mesh before the object's scale.
  glm::vec3 size{1.0f};
  Material material;
  bool visible = true;
  bool castsShadow = false;
};

}  // namespace pitfolk

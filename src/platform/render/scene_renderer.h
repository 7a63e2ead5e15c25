#pragma once
// Draws every visible MeshRenderer of the loaded scenes, lit and flat-shaded, with
// a soft shadow blob under those that cast one, then the see-through ones.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh_library.h"
#include "platform/render/mesh_range.h"
#include "platform/render/shader_program.h"

namespace pitfolk {

class MeshRenderer;
class Platform;

class SceneRenderer {
 public:
  bool Init(std::string& error);
  void Draw(Platform& platform, const glm::mat4& view, const glm::mat4& projection);

  [[nodiscard]] int drawCallsLastFrame() const { return drawCalls_; }
  [[nodiscard]] int trianglesLastFrame() const { return triangles_; }

  // Leg swing of a figure at game time t (radians); 0 when it stands.
  static float WalkSwing(bool walking, double time, float phase);

 private:
  struct Item {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    MeshRange range;
    float swing = 0.0f;
    float depth = 0.0f;
    bool unlit = false;
  };
  void Collect(Platform& platform, const glm::mat4& view);
  void DrawItems(const std::vector<Item>& items, const glm::mat4& view, const glm::mat4& viewProj);

  ShaderProgram program_;
  MeshLibrary meshes_;
  int uMvp_ = -1, uNormal_ = -1, uColor_ = -1, uSwing_ = -1, uUnlit_ = -1, uLight_ = -1;
  std::vector<MeshRenderer*> found_;
  std::vector<Item> opaque_, shadows_, transparent_;
  MeshRange disc_;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace pitfolk

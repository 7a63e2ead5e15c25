#pragma once
// Draws every visible MeshRenderer of the loaded scenes, lit and flat-shaded, with
// a soft shadow blob under those that cast one, then the see-through ones. Copies of
// one mesh go to the GPU together, as instances of one draw.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh_library.h"
#include "platform/render/mesh_range.h"
#include "platform/render/scene_batch.h"
#include "platform/render/scene_instance.h"
#include "platform/render/shader_program.h"

namespace pitfolk {

class MeshRenderer;
class ViewFrustum;
class Platform;

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(std::string& error);
  void Draw(Platform& platform, const glm::mat4& view, const glm::mat4& projection);

  // GL draw calls issued and triangles drawn (instances included) in the last frame.
  [[nodiscard]] int drawCallsLastFrame() const { return drawCalls_; }
  [[nodiscard]] int trianglesLastFrame() const { return triangles_; }

  // Leg swing of a figure at game time t (radians); 0 when it stands.
  static float WalkSwing(bool walking, double time, float phase);

 private:
  struct Item {
    SceneInstance instance;
    MeshRange range;
    float depth = 0.0f;
    bool mirrored = false;
    int batch = 0;
  };
  void Collect(Platform& platform, const glm::mat4& viewProj);
  // The soft dark disc under an object standing about upright, when it can show.
  void AddShadow(const ViewFrustum& frustum, glm::vec3 position, glm::quat rotation,
                 glm::vec3 scale);
  // Instances of one mesh and facing together, the batch of the nearest first.
  void BatchByMesh(std::vector<Item>& items, std::vector<SceneBatch>& out);
  // Keeps the items' order, joining neighbours of the same mesh and facing.
  void BatchInOrder(const std::vector<Item>& items, std::vector<SceneBatch>& out);
  void DrawBatches(const std::vector<SceneBatch>& batches, bool viewMirrors);

  ShaderProgram lit_;
  ShaderProgram blob_;
  MeshLibrary meshes_;
  unsigned instanceBuffer_ = 0;
  int uLitViewProj_ = -1, uLight_ = -1, uEye_ = -1, uBlobViewProj_ = -1;
  std::vector<MeshRenderer*> found_;
  std::vector<Item> opaque_, shadows_, transparent_;
  std::vector<SceneInstance> stream_;
  std::vector<SceneBatch> opaqueBatches_, shadowBatches_, transparentBatches_;
  // The blobs' square ("plane"), cut to a disc by their shader.
  MeshRange blobSquare_;
  // Mesa's software renderer starts rasterizing only what was flushed: handing it each
  // draw lets its threads fill the big ground while the crowd is still being set up on
  // this one. Tiled phone GPUs would pay for a flush mid-frame, so only there.
  bool handEachDrawOn_ = false;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace pitfolk

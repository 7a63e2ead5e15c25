#include "platform/render/scene_renderer.h"

#include "platform/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/animator.h"
#include "platform/mesh_renderer.h"
#include "platform/platform.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/view_frustum.h"

namespace pitfolk {

namespace {

// Attribute locations of the instance buffer, after the mesh's own.
constexpr unsigned kRows = MeshLibrary::kFirstFreeAttribute;
constexpr unsigned kColor = kRows + 3;
constexpr unsigned kSwing = kColor + 1;

// The face's normal comes from the screen in the fragment shader, so a corner can be
// shared by faces that meet at an angle; colour is one per face, hence flat.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_tint;
layout(location = 2) in vec2 a_limb;
layout(location = 3) in vec4 i_row0;
layout(location = 4) in vec4 i_row1;
layout(location = 5) in vec4 i_row2;
layout(location = 6) in vec4 i_color;
layout(location = 7) in float i_swing;
uniform mat4 u_viewProj;
out highp vec3 v_world;
flat out vec4 v_color;
void main() {
  vec3 p = a_position;
  if (a_limb.x != 0.0) {
    float a = i_swing * a_limb.x;
    float c = cos(a);
    float s = sin(a);
    float y = p.y - a_limb.y;
    p = vec3(p.x, c * y - s * p.z + a_limb.y, s * y + c * p.z);
  }
  vec4 h = vec4(p, 1.0);
  v_world = vec3(dot(i_row0, h), dot(i_row1, h), dot(i_row2, h));
  v_color = vec4(mix(a_tint.rgb, a_tint.rgb * i_color.rgb, a_tint.w), i_color.a);
  gl_Position = u_viewProj * vec4(v_world, 1.0);
}
)";

// u_eye: the camera's position (w = 1), or for a parallel view the way toward it (w = 0).
const char* kLitFragment = R"(#version 300 es
precision mediump float;
in highp vec3 v_world;
flat in vec4 v_color;
uniform highp vec4 u_eye;
uniform vec3 u_light;
out vec4 o_color;
void main() {
  highp vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
  // Only faces turned to the camera survive culling, so the normal points at it.
  n = dot(n, u_eye.xyz - v_world * u_eye.w) < 0.0 ? -n : n;
  float sky = mix(0.50, 0.68, n.y * 0.5 + 0.5);
  float light = sky + 0.48 * max(dot(n, u_light), 0.0);
  o_color = vec4(v_color.rgb * light, v_color.a);
}
)";

// Shadow blobs: the instance colour as it is, unlit, on a square whose fragments
// keep only the 16-sided disc of the "disc" mesh (radius 0.5, a corner at +x). Two
// triangles instead of sixteen: the software renderer pays per triangle.
const char* kBlobVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_row0;
layout(location = 4) in vec4 i_row1;
layout(location = 5) in vec4 i_row2;
layout(location = 6) in vec4 i_color;
uniform mat4 u_viewProj;
out highp vec2 v_disc;
flat out vec4 v_color;
void main() {
  vec4 h = vec4(a_position, 1.0);
  v_disc = a_position.xz * 2.0;
  v_color = i_color;
  gl_Position = u_viewProj * vec4(dot(i_row0, h), dot(i_row1, h), dot(i_row2, h), 1.0);
}
)";

// Folded into the first eighth by the disc's symmetry, a point is inside when it lies
// within both edges there, whose normals point at 11.25 and 33.75 degrees.
const char* kBlobFragment = R"(#version 300 es
precision mediump float;
in highp vec2 v_disc;
flat in vec4 v_color;
out vec4 o_color;
void main() {
  highp vec2 q = abs(v_disc);
  q = q.x < q.y ? q.yx : q;
  highp float reach = max(dot(q, vec2(0.980785, 0.195090)), dot(q, vec2(0.831470, 0.555570)));
  o_color = vec4(v_color.rgb, reach <= 0.980785 ? v_color.a : 0.0);
}
)";

// Figures of a crowd should not step in time.
float PhaseOf(const void* object) {
  auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<float>(h % 1000ULL) / 1000.0f * 6.2831853f;
}

const Animator* AnimatorOf(const GameObject& o) {
  for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
    if (const auto* a = p->GetComponent<Animator>()) return a;
  }
  return nullptr;
}

// The model matrix T * R * S as the rows the shaders read.
void SetRows(SceneInstance& instance, glm::vec3 position, const glm::mat3& rotation,
             glm::vec3 scale) {
  for (int row = 0; row < 3; ++row) {
    instance.rows[row] = {rotation[0][row] * scale.x, rotation[1][row] * scale.y,
                          rotation[2][row] * scale.z, position[row]};
  }
}

// Where the camera is (w = 1), or for a parallel projection the way toward it (w = 0):
// the point every sight line meets, found back from clip space.
glm::vec4 EyeOf(const glm::mat4& viewProj) {
  glm::vec4 eye = glm::inverse(viewProj) * glm::vec4(0.0f, 0.0f, -1.0f, 0.0f);
  const float size = glm::length(glm::vec3(eye));
  if (std::abs(eye.w) > 1e-6f * size) return eye / eye.w;
  return {glm::vec3(eye) / size, 0.0f};
}

bool SameDraw(const SceneBatch& batch, const MeshRange& range, bool mirrored) {
  return batch.range.first == range.first && batch.range.count == range.count &&
         batch.mirrored == mirrored;
}

}  // namespace

float SceneRenderer::WalkSwing(bool walking, double time, float phase) {
  if (!walking) return 0.0f;
  constexpr double kStepsPerSecond = 1.8;
  constexpr float kAmplitude = 0.6f;
  return kAmplitude * static_cast<float>(std::sin(time * kStepsPerSecond * 6.2831853 + phase));
}

SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!lit_.Build(kLitVertex, kLitFragment, error)) return false;
  if (!blob_.Build(kBlobVertex, kBlobFragment, error)) return false;
  uLitViewProj_ = lit_.Uniform("u_viewProj");
  uLight_ = lit_.Uniform("u_light");
  uEye_ = lit_.Uniform("u_eye");
  uBlobViewProj_ = blob_.Uniform("u_viewProj");
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  handEachDrawOn_ = name != nullptr && std::strstr(name, "llvmpipe") != nullptr;
  meshes_.Upload();
  glGenBuffers(1, &instanceBuffer_);
  meshes_.Bind();
  for (unsigned a = kRows; a <= kSwing; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  bool unknown = false;
  blobSquare_ = meshes_.Find("plane", unknown);
  return true;
}

void SceneRenderer::Collect(Platform& platform, const glm::mat4& viewProj) {
  opaque_.clear();
  shadows_.clear();
  transparent_.clear();
  const double time = platform.time.time;
  // Clip-space z grows with the distance from the camera, whichever way the view is built.
  const glm::vec4 depthRow(viewProj[0][2], viewProj[1][2], viewProj[2][2], viewProj[3][2]);
  const ViewFrustum frustum(viewProj);
  platform.scenes.ForEachScene([&](Scene& scene) {
    found_.clear();
    scene.FindComponents(found_);
    for (MeshRenderer* r : found_) {
      if (!r->visible || !r->enabled() || r->material.color.a <= 0.0f) continue;
      const GameObject& o = r->gameObject();
      const Transform& t = o.transform();
      bool firstTimeUnknown = false;
      Item item;
      item.range = meshes_.Find(r->mesh, firstTimeUnknown);
      if (firstTimeUnknown) {
        platform.log.Line("Renderer: no mesh named '" + r->mesh + "', drawing a box for '" +
                          o.name + "'");
      }
      const glm::vec3 position = t.position();
      const glm::quat rotation = t.rotation();
      const glm::vec3 scale = t.lossyScale() * r->size;
      if (r->castsShadow) AddShadow(frustum, position, rotation, scale);
      // Every mesh fits the unit box, swung limbs included, so the box's corner bounds it.
      const glm::vec3 extent = glm::abs(scale);
      if (frustum.Misses(position, 0.87f * std::max({extent.x, extent.y, extent.z}))) continue;
      SetRows(item.instance, position, glm::mat3_cast(rotation), scale);
      item.mirrored = scale.x * scale.y * scale.z < 0.0f;
      item.instance.color = r->material.color;
      if (MeshShapes::IsFigure(r->mesh)) {
        const Animator* animator = AnimatorOf(o);
        item.instance.swing =
            WalkSwing(animator != nullptr && animator->GetBool("isWalking"), time, PhaseOf(&o));
      }
      item.depth = glm::dot(depthRow, glm::vec4(position, 1.0f));
      (item.instance.color.a < 1.0f ? transparent_ : opaque_).push_back(item);
    }
  });
  // Near first: the depth test then skips shading what the crowd hides.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Item& a, const Item& b) { return a.depth < b.depth; });
  // Far first, so each blends over what lies behind it.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void SceneRenderer::AddShadow(const ViewFrustum& frustum, glm::vec3 position, glm::quat rotation,
                              glm::vec3 scale) {
  const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  const float upright = std::max(up.y, 0.0f);
  if (upright <= 0.05f) return;
  const glm::vec3 feet = position - up * (0.5f * std::abs(scale.y));
  const float width = std::max(std::abs(scale.x), std::abs(scale.z)) * 1.5f;
  const glm::vec3 center = feet + glm::vec3(0.0f, 0.01f, 0.0f);
  // The square the blob is cut from reaches 0.71 of its width from the centre.
  if (frustum.Misses(center, 0.71f * width)) return;
  Item blob;
  blob.range = blobSquare_;
  blob.instance.color = {0.0f, 0.0f, 0.0f, 0.3f * upright * upright};
  SetRows(blob.instance, center, glm::mat3(1.0f), {width, 1.0f, width});
  shadows_.push_back(blob);
}

void SceneRenderer::BatchByMesh(std::vector<Item>& items, std::vector<SceneBatch>& out) {
  out.clear();
  for (Item& item : items) {
    auto it = std::find_if(out.begin(), out.end(), [&item](const SceneBatch& b) {
      return SameDraw(b, item.range, item.mirrored);
    });
    if (it == out.end()) {
      out.push_back(SceneBatch{item.range, 0, 0, item.mirrored});
      it = out.end() - 1;
    }
    ++it->instances;
    item.batch = static_cast<int>(it - out.begin());
  }
  int next = static_cast<int>(stream_.size());
  for (SceneBatch& b : out) {
    b.firstInstance = next;
    next += b.instances;
    b.instances = 0;
  }
  stream_.resize(static_cast<std::size_t>(next));
  for (const Item& item : items) {
    SceneBatch& b = out[static_cast<std::size_t>(item.batch)];
    stream_[static_cast<std::size_t>(b.firstInstance) + static_cast<std::size_t>(b.instances++)] =
        item.instance;
  }
}

void SceneRenderer::BatchInOrder(const std::vector<Item>& items, std::vector<SceneBatch>& out) {
  out.clear();
  for (const Item& item : items) {
    if (out.empty() || !SameDraw(out.back(), item.range, item.mirrored)) {
      out.push_back(SceneBatch{item.range, static_cast<int>(stream_.size()), 0, item.mirrored});
    }
    ++out.back().instances;
    stream_.push_back(item.instance);
  }
}

void SceneRenderer::DrawBatches(const std::vector<SceneBatch>& batches, bool viewMirrors) {
  const auto stride = static_cast<GLsizei>(sizeof(SceneInstance));
  for (const SceneBatch& b : batches) {
    const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(SceneInstance);
    const auto at = [base](std::size_t offset) {
      return reinterpret_cast<const void*>(base + offset);
    };
    for (unsigned row = 0; row < 3; ++row) {
      glVertexAttribPointer(kRows + row, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(SceneInstance, rows) + row * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(SceneInstance, color)));
    glVertexAttribPointer(kSwing, 1, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(SceneInstance, swing)));
    // The world is left-handed, so the whole projection mirrors: faces authored
    // counter-clockwise show clockwise, and a mirrored object turns them back.
    glFrontFace(viewMirrors != b.mirrored ? GL_CW : GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, b.range.count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(b.range.first) *
                                                          sizeof(std::uint32_t)),
                            b.instances);
    ++drawCalls_;
    triangles_ += b.range.count / 3 * b.instances;
    if (handEachDrawOn_) glFlush();
  }
  glFrontFace(GL_CCW);
}

void SceneRenderer::Draw(Platform& platform, const glm::mat4& view, const glm::mat4& projection) {
  drawCalls_ = 0;
  triangles_ = 0;
  const glm::mat4 viewProj = projection * view;
  Collect(platform, viewProj);
  stream_.clear();
  BatchByMesh(opaque_, opaqueBatches_);
  BatchInOrder(shadows_, shadowBatches_);
  BatchInOrder(transparent_, transparentBatches_);
  const bool viewMirrors = glm::determinant(glm::mat3(viewProj)) > 0.0f;

  meshes_.Bind();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (!stream_.empty()) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(SceneInstance)),
                 stream_.data(), GL_STREAM_DRAW);
  }

  lit_.Use();
  glUniformMatrix4fv(uLitViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
  glUniform3f(uLight_, light.x, light.y, light.z);
  const glm::vec4 eye = EyeOf(viewProj);
  glUniform4f(uEye_, eye.x, eye.y, eye.z, eye.w);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawBatches(opaqueBatches_, viewMirrors);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  if (!shadowBatches_.empty()) {
    blob_.Use();
    glUniformMatrix4fv(uBlobViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    DrawBatches(shadowBatches_, viewMirrors);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (!transparentBatches_.empty()) {
    lit_.Use();
    DrawBatches(transparentBatches_, viewMirrors);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace pitfolk

#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/animator.h"
#include "platform/mesh_renderer.h"
#include "platform/platform.h"
#include "platform/render/mesh_shapes.h"

namespace pitfolk {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tint;
layout(location = 3) in vec2 a_limb;
uniform mat4 u_mvp;
uniform mat3 u_normal;
uniform vec4 u_color;
uniform float u_swing;
out vec3 v_normal;
out vec4 v_color;
void main() {
  vec3 p = a_position;
  vec3 n = a_normal;
  if (a_limb.x != 0.0) {
    float a = u_swing * a_limb.x;
    float c = cos(a);
    float s = sin(a);
    vec3 q = p - vec3(0.0, a_limb.y, 0.0);
    p = vec3(q.x, c * q.y - s * q.z, s * q.y + c * q.z) + vec3(0.0, a_limb.y, 0.0);
    n = vec3(n.x, c * n.y - s * n.z, s * n.y + c * n.z);
  }
  v_color = vec4(mix(a_tint.rgb, a_tint.rgb * u_color.rgb, a_tint.w), u_color.a);
  v_normal = u_normal * n;
  gl_Position = u_mvp * vec4(p, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec4 v_color;
uniform float u_unlit;
uniform vec3 u_light;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  float sky = mix(0.50, 0.68, n.y * 0.5 + 0.5);
  float light = sky + 0.48 * max(dot(n, u_light), 0.0);
  o_color = vec4(v_color.rgb * mix(light, 1.0, u_unlit), v_color.a);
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

}  // namespace

float SceneRenderer::WalkSwing(bool walking, double time, float phase) {
  if (!walking) return 0.0f;
  constexpr double kStepsPerSecond = 1.8;
  constexpr float kAmplitude = 0.6f;
  return kAmplitude * static_cast<float>(std::sin(time * kStepsPerSecond * 6.2831853 + phase));
}

bool SceneRenderer::Init(std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  uMvp_ = program_.Uniform("u_mvp");
  uNormal_ = program_.Uniform("u_normal");
  uColor_ = program_.Uniform("u_color");
  uSwing_ = program_.Uniform("u_swing");
  uUnlit_ = program_.Uniform("u_unlit");
  uLight_ = program_.Uniform("u_light");
  meshes_.Upload();
  bool unknown = false;
  disc_ = meshes_.Find("disc", unknown);
  return true;
}

void SceneRenderer::Collect(Platform& platform, const glm::mat4& view) {
  opaque_.clear();
  shadows_.clear();
  transparent_.clear();
  const double time = platform.time.time;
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
      item.model =
          glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
      item.color = r->material.color;
      if (MeshShapes::IsFigure(r->mesh)) {
        const Animator* animator = AnimatorOf(o);
        item.swing =
            WalkSwing(animator != nullptr && animator->GetBool("isWalking"), time, PhaseOf(&o));
      }
      item.depth = -(view * glm::vec4(position, 1.0f)).z;
      (item.color.a < 1.0f ? transparent_ : opaque_).push_back(item);

      if (r->castsShadow) {
        const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        const float upright = std::max(up.y, 0.0f);
        if (upright > 0.05f) {
          const glm::vec3 feet = position - up * (0.5f * std::abs(scale.y));
          const float width = std::max(std::abs(scale.x), std::abs(scale.z)) * 1.5f;
          Item blob;
          blob.range = disc_;
          blob.unlit = true;
          blob.color = {0.0f, 0.0f, 0.0f, 0.3f * upright * upright};
          blob.model =
              glm::scale(glm::translate(glm::mat4(1.0f), feet + glm::vec3(0.0f, 0.01f, 0.0f)),
                         {width, 1.0f, width});
          shadows_.push_back(blob);
        }
      }
    }
  });
  // Near first: the depth test then skips shading what the crowd hides.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Item& a, const Item& b) { return a.depth < b.depth; });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void SceneRenderer::DrawItems(const std::vector<Item>& items, const glm::mat4& view,
                              const glm::mat4& viewProj) {
  (void)view;
  // The world is left-handed, so the whole projection mirrors: faces authored
  // counter-clockwise show clockwise, and a negative scale mirrors them back.
  const glm::mat3 viewProj3(viewProj);
  for (const Item& item : items) {
    const glm::mat4 mvp = viewProj * item.model;
    const glm::mat3 model3(item.model);
    const glm::mat3 normal = glm::transpose(glm::inverse(model3));
    // A mirrored object (a negative scale) turns its faces inside out on screen.
    glFrontFace(glm::determinant(viewProj3 * model3) > 0.0f ? GL_CW : GL_CCW);
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor_, 1, glm::value_ptr(item.color));
    glUniform1f(uSwing_, item.swing);
    glUniform1f(uUnlit_, item.unlit ? 1.0f : 0.0f);
    glDrawArrays(GL_TRIANGLES, item.range.first, item.range.count);
    ++drawCalls_;
    triangles_ += item.range.count / 3;
  }
  glFrontFace(GL_CCW);
}

void SceneRenderer::Draw(Platform& platform, const glm::mat4& view, const glm::mat4& projection) {
  drawCalls_ = 0;
  triangles_ = 0;
  Collect(platform, view);
  const glm::mat4 viewProj = projection * view;
  program_.Use();
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
  glUniform3f(uLight_, light.x, light.y, light.z);
  meshes_.Bind();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawItems(opaque_, view, viewProj);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  DrawItems(shadows_, view, viewProj);
  glDisable(GL_POLYGON_OFFSET_FILL);
  DrawItems(transparent_, view, viewProj);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace pitfolk

/*
 * Draws the particles of playing effects as soft round sprites, in one pass for the world and one
 * for the UI. Each pass gathers the effects of every scene, turns their particles into quads on
 * the CPU and sends them in a single draw call. Both passes reuse the same vertex list and buffer,
 * so each Gather must be flushed before the next one clears the list. Init has to succeed before
 * either pass is drawn.
 */
#include "platform/render/particle_renderer.h"

#include "platform/render/gl.h"

#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/render/particle_pattern.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// d is 0 at the sprite's centre and 1 at the middle of each edge. Colour is full up to 0.6 and
// fades out by 1, so the quad's corners are discarded and a disc remains.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float d = length(v_uv * 2.0 - 1.0);
  float a = 1.0 - smoothstep(0.6, 1.0, d);
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

bool OnUi(const GameObject& o) {
  return o.GetComponent<UIRect>() != nullptr;
}

}  // namespace

ParticleRenderer::~ParticleRenderer() {
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool ParticleRenderer::Init(std::string& error) {
  // A failed build returns before a vertex array or buffer is made.
  if (!program_.Build(kVertex, kFragment, error)) return false;
  uViewProj_ = program_.Uniform("u_viewProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  return true;
}

void ParticleRenderer::Gather(Platform& platform, bool ui) {
  vertices_.clear();
  platform.scenes.ForEachScene([&](Scene& scene) {
    effects_.clear();
    scene.FindComponents(effects_);
    for (ParticleEffect* e : effects_) {
      // World and UI effects share the scenes, so each pass skips those that belong to the other.
      if (!e->isPlaying || !e->enabled() || OnUi(e->gameObject()) != ui) continue;
      ParticlePattern::Evaluate(e->kind, e->playedFor, e->loop, e->duration, e->color, scratch_);
      glm::vec3 origin;
      float unit = 1.0f;
      glm::vec3 right = right_, up = up_;
      if (ui) {
        const ScreenRect rect = UILayout::RectOf(e->gameObject(), platform.screen);
        origin = glm::vec3(rect.center(), 0.0f);
        unit = (rect.max.x - rect.min.x) * 0.5f;
        right = {1.0f, 0.0f, 0.0f};
        up = {0.0f, 1.0f, 0.0f};
      } else {
        origin = e->transform().position();
        const glm::vec3 s = e->transform().lossyScale();
        // The largest absolute axis gives one positive unit, so mirrored or unevenly scaled
        // objects still get square sprites.
        unit = std::max(std::abs(s.x), std::max(std::abs(s.y), std::abs(s.z)));
      }
      for (const Particle& p : scratch_) {
        // On the UI the depth axis is dropped: the sprite stays where x and y put it.
        const glm::vec3 offset = ui ? glm::vec3(p.offset.x, p.offset.y, 0.0f) : p.offset;
        const glm::vec3 c = origin + offset * unit;
        // Half the size to each side of the centre. On a UI rect 200 wide the unit is 100, so a
        // particle of size 0.09 comes out 9 across.
        const glm::vec3 dx = right * (p.size * unit * 0.5f);
        const glm::vec3 dy = up * (p.size * unit * 0.5f);
        const glm::vec3 corners[4] = {c - dx - dy, c + dx - dy, c + dx + dy, c - dx + dy};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles that share the diagonal from corner 0 to corner 2, six vertices per
        // particle, as the draw uses no index buffer.
        for (int k : {0, 1, 2, 0, 2, 3}) {
          vertices_.push_back(Vertex{corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1],
                                     p.color.r, p.color.g, p.color.b, p.color.a});
        }
        ++particles_;
      }
    }
  });
}

void ParticleRenderer::Flush(const glm::mat4& viewProj) {
  if (vertices_.empty()) return;
  program_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so an opaque target stays opaque: drawing 0.5 over 1
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  // The sprites are not sorted by depth, so one that wrote depth could cut out others behind its
  // faded rim.
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // Writes go back on because the mask also blocks later depth clears. Blending stays on and
  // culling off, so a following pass must set what it needs.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void ParticleRenderer::DrawWorld(Platform& platform, const glm::mat4& view,
                                 const glm::mat4& projection) {
  // The camera's own right and up in the world make the sprites face it.
  const glm::mat4 inv = glm::inverse(view);
  // The first two columns of the inverse view are those axes, and normalizing removes any scale.
  // Gather reads them, so they are set before it.
  right_ = glm::normalize(glm::vec3(inv[0]));
  up_ = glm::normalize(glm::vec3(inv[1]));
  Gather(platform, false);
  // Solid geometry already in the depth buffer hides the particles behind it.
  glEnable(GL_DEPTH_TEST);
  Flush(projection * view);
}

void ParticleRenderer::DrawUi(Platform& platform, int width, int height) {
  Gather(platform, true);
  glDisable(GL_DEPTH_TEST);
  // Maps x from 0 to width and y from 0 at the bottom to height, so rect positions are used as
  // they are; the sprites' z of 0 lies inside the -1 to 1 range.
  Flush(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
}

}  // namespace pitfolk

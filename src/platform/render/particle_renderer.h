#pragma once
// Draws the playing ParticleEffects as soft round sprites: those in the world
// facing the camera, those on a UI tree in screen pixels over the UI.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/particle.h"
#include "platform/render/shader_program.h"

namespace pitfolk {

class ParticleEffect;
class Platform;

class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  bool Init(std::string& error);
  void BeginFrame() { particles_ = 0; }
  void DrawWorld(Platform& platform, const glm::mat4& view, const glm::mat4& projection);
  void DrawUi(Platform& platform, int width, int height);

  [[nodiscard]] int particlesLastFrame() const { return particles_; }

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  void Gather(Platform& platform, bool ui);
  void Flush(const glm::mat4& viewProj);

  ShaderProgram program_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  int uViewProj_ = -1;
  std::vector<ParticleEffect*> effects_;
  std::vector<Particle> scratch_;
  std::vector<Vertex> vertices_;
  glm::vec3 right_{1.0f, 0.0f, 0.0f};
  glm::vec3 up_{0.0f, 1.0f, 0.0f};
  int particles_ = 0;
};

}  // namespace pitfolk

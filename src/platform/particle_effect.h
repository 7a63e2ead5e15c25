#pragma once
// A particle effect the renderer draws while it plays (one burst or looping).
#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

class ParticleEffect : public Component {
 public:
  std::string kind;
  glm::vec4 color{1.0f};
  bool loop = false;
  float duration = 1.0f;

  void Play() {
    isPlaying = true;
    playedFor = 0.0f;
    ++playCount;
  }
  void Stop() { isPlaying = false; }

  void OnUpdate() override {
    if (!isPlaying) return;
    playedFor += FrameDelta();
    if (!loop && playedFor >= duration) isPlaying = false;
  }

  bool isPlaying = false;
  float playedFor = 0.0f;
  int playCount = 0;

 private:
  [[nodiscard]] float FrameDelta() const;
};

}  // namespace pitfolk

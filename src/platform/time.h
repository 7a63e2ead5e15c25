#pragma once
// Game time as the loop advances it. During physics-step hooks deltaTime is the fixed step.
#include <cstdint>

namespace pitfolk {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;

  float deltaTime = 0.0f;
  float frameDeltaTime = 0.0f;
  double time = 0.0;
  std::uint64_t frameCount = 0;
  float fixedDeltaTime = kFixedDeltaTime;
  // Frames per second the loop aims for; the windowed loop sleeps to it.
  int targetFrameRate = 30;
  bool inPhysicsStep = false;
};

}  // namespace pitfolk

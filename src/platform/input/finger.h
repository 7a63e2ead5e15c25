#pragma once
// One finger on the screen, in screen pixels (origin bottom-left, y up).
#include <glm/vec2.hpp>

namespace pitfolk {

struct Finger {
  int index = 0;
  glm::vec2 screenPosition{0.0f};
  glm::vec2 startScreenPosition{0.0f};
  // Where it was on the previous frame.
  glm::vec2 lastScreenPosition{0.0f};
  // Movement during the last frame.
  glm::vec2 screenDelta{0.0f};
  // Seconds since it touched down.
  float age = 0.0f;
  bool isMouse = false;
};

}  // namespace pitfolk

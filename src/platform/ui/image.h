#pragma once
// A UI image: a tinted sprite, optionally filled only in part (a progress bar).
#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

enum class FillDirection { Horizontal, Vertical, Radial };

class Image final : public Component {
 public:
  std::string sprite;
  glm::vec4 color{1.0f};
  float fillAmount = 1.0f;
  FillDirection fillDirection = FillDirection::Horizontal;
  // A finger starting on it belongs to the UI even if no button is there.
  bool blocksFingers = false;
  // Corner radius of a "rounded" sprite in canvas units; 0 keeps the shape's own.
  float cornerRadius = 0.0f;
  // Drawn over a soft drop shadow (panels, buttons).
  bool shadow = false;
};

}  // namespace pitfolk

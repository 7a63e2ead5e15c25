#pragma once
// A line (or a few) of text drawn on the UI.
#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

enum class TextAlignment { Left, Center, Right };

class TextLabel final : public Component {
 public:
  std::string text;
  float fontSize = 48.0f;
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool bold = true;
};

}  // namespace pitfolk

#pragma once
// Placement of a UI element inside its parent's rectangle, in canvas units.
#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

class UIRect final : public Component {
 public:
  // Point of the parent's rectangle (0..1 each way, bottom-left origin) it hangs from.
  glm::vec2 anchor{0.5f, 0.5f};
  // Point of its own rectangle placed at the anchor.
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 size{100.0f, 100.0f};
  // Fill the whole parent rectangle (a full-screen panel) instead of using size.
  bool stretch = false;
};

}  // namespace pitfolk

#pragma once
// Root of a UI tree: lays its children out on a reference resolution scaled to the
// screen's width, so the layout keeps its proportions on any phone.
#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

class Canvas final : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  int sortOrder = 0;
};

}  // namespace pitfolk

#pragma once
// Which UI program draws an element: its shape's distance function, whether a radial fill
// cuts it (straight fills cut the quad instead) and whether it is text.
#include "platform/render/sprite_shape.h"

namespace pitfolk {

struct UiShaderKey {
  SpriteShape shape = SpriteShape::Rect;
  bool radialFill = false;
  bool textured = false;
};

}  // namespace pitfolk

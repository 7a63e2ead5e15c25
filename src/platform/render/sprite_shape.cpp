#include "platform/render/sprite_shape.h"

namespace pitfolk {

SpriteShape SpriteShapeFromName(std::string_view sprite) {
  struct Named {
    std::string_view name;
    SpriteShape shape;
  };
  static constexpr Named kNames[] = {
      {"", SpriteShape::Rect},           {"rect", SpriteShape::Rect},
      {"rounded", SpriteShape::Rounded}, {"circle", SpriteShape::Circle},
      {"ring", SpriteShape::Ring},       {"triangle", SpriteShape::Triangle},
      {"diamond", SpriteShape::Diamond}, {"star", SpriteShape::Star},
      {"hand", SpriteShape::Hand},       {"cross", SpriteShape::Cross},
      {"heart", SpriteShape::Heart},     {"bolt", SpriteShape::Bolt},
  };
  for (const Named& n : kNames) {
    if (n.name == sprite) return n.shape;
  }
  return SpriteShape::Rounded;
}

}  // namespace pitfolk

/*
 * Turns a sprite name into a shape by exact match against a fixed table, then by the multiplier
 * pattern, and otherwise falls back to Rounded, so no name is rejected.
 */
#include "platform/render/sprite_shape.h"

namespace pitfolk {

SpriteShape SpriteShapeFromName(std::string_view sprite) {
  struct Named {
    std::string_view name;
    SpriteShape shape;
  };
  // Case counts: "Money" is a coin, while "money" is not in the table and ends as Rounded.
  static constexpr Named kNames[] = {
      {"", SpriteShape::Rect},           {"rect", SpriteShape::Rect},
      {"rounded", SpriteShape::Rounded}, {"circle", SpriteShape::Circle},
      {"ring", SpriteShape::Ring},       {"triangle", SpriteShape::Triangle},
      {"diamond", SpriteShape::Diamond}, {"star", SpriteShape::Star},
      {"hand", SpriteShape::Hand},       {"cross", SpriteShape::Cross},
      {"heart", SpriteShape::Heart},     {"bolt", SpriteShape::Bolt},
      {"dna", SpriteShape::Dna},         {"hole", SpriteShape::Hole},
      {"video", SpriteShape::Video},     {"pointer", SpriteShape::Pointer},
      {"wheel", SpriteShape::Wheel},     {"Money", SpriteShape::Coin},
      {"Build", SpriteShape::House},     {"Fever", SpriteShape::Flame},
      {"Upgrade", SpriteShape::Arrow},   {"gear", SpriteShape::Gear},
      {"shield", SpriteShape::Shield},   {"vibrate", SpriteShape::Vibrate},
      {"speaker", SpriteShape::Speaker},
  };
  for (const Named& n : kNames) {
    if (n.name == sprite) return n.shape;
  }
  // The x needs at least one digit and nothing but digits after it: "x10" is a Multiplier, while
  // "x", "x2a" and "x1.5" end as Rounded.
  if (sprite.size() >= 2 && sprite[0] == 'x' &&
      sprite.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    return SpriteShape::Multiplier;
  }
  return SpriteShape::Rounded;
}

}  // namespace pitfolk

#pragma once
// The shapes an Image's sprite can name, drawn from distance functions so they stay
// sharp at any size:
//   "" / "rect"          a flat rectangle (panels, bars)
//   "rounded"            a rounded rectangle (buttons); unknown names draw this too
//   "circle", "ring", "triangle" (pointing right), "diamond", "star", "hand" (a
//   pointing hand for the tutorial), "cross" (a close mark), "heart", "bolt"
#include <string_view>

namespace pitfolk {

enum class SpriteShape {
  Rect = 0,
  Rounded,
  Circle,
  Ring,
  Triangle,
  Diamond,
  Star,
  Hand,
  Cross,
  Heart,
  Bolt,
};

[[nodiscard]] SpriteShape SpriteShapeFromName(std::string_view sprite);

}  // namespace pitfolk

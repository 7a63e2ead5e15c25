#pragma once
// The shapes an Image's sprite can name, drawn from distance functions so they stay
// sharp at any size:
//   "" / "rect"          a flat rectangle (panels, bars)
//   "rounded"            a rounded rectangle (buttons); unknown names draw this too
//   "circle", "ring", "triangle" (pointing right), "diamond", "star", "hand" (a
//   pointing hand for the tutorial), "cross" (a close mark), "heart", "bolt",
//   "dna" (a double helix, the currency), "hole" (a hole seen at a slant), "video"
//   (a camera: a rewarded video), "pointer" (a triangle pointing down), "wheel" (a
//   disc in eight segments), "Money" (a coin), "Build" (a house), "Fever" (a flame),
//   "Upgrade" (an arrow up), "gear" (settings), "shield" (privacy), "vibrate" (a phone
//   with waves either side: vibration), "speaker" (a loudspeaker with two waves: sound)
//   "x2", "x10", ...     the multiplier written out in bold text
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
  Dna,
  Hole,
  Video,
  Pointer,
  Wheel,
  Coin,
  House,
  Flame,
  Arrow,
  Gear,
  Shield,
  Vibrate,
  Speaker,
  // Not a distance shape: the renderer writes the name's number after a times sign.
  Multiplier,
};

[[nodiscard]] SpriteShape SpriteShapeFromName(std::string_view sprite);

}  // namespace pitfolk

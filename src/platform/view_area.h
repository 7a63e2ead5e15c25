#pragma once
// The part of the window the game plays in. The game is laid out for a portrait phone: a
// wider window (a tablet, a phone on its side, a desktop) gets a centred portrait column
// with the sides filled; a taller one is used whole. The device's safe area (a notch, a
// home bar) is kept clear.
#include <glm/vec2.hpp>

namespace pitfolk {

// Edges of the drawable that the device covers, in drawable pixels.
struct SafeInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ViewArea {
  // Widest shape the game's layout is made for: its canvas of 1080 by 1920.
  static constexpr float kWidestAspect = 1080.0f / 1920.0f;

  // Drawable pixels, origin bottom-left as the screen's.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // The column for a drawable of WIDTH by HEIGHT pixels with SAFE kept clear.
  static ViewArea PortraitColumn(int drawableWidth, int drawableHeight, SafeInsets safe = {});

  // A point of the drawable (origin bottom-left) in the game's screen pixels.
  [[nodiscard]] glm::vec2 ToGame(glm::vec2 drawable) const {
    return {drawable.x - static_cast<float>(x), drawable.y - static_cast<float>(y)};
  }
  [[nodiscard]] bool Contains(glm::vec2 drawable) const {
    return drawable.x >= static_cast<float>(x) && drawable.y >= static_cast<float>(y) &&
           drawable.x < static_cast<float>(x + width) &&
           drawable.y < static_cast<float>(y + height);
  }
  [[nodiscard]] bool operator==(const ViewArea& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

}  // namespace pitfolk

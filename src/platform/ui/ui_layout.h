#pragma once
// Where UI elements land on the screen, and which button a finger starts on.
#include <glm/vec2.hpp>

#include "platform/screen.h"

namespace pitfolk {

class Button;
class GameObject;
class SceneManager;

struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  [[nodiscard]] bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  [[nodiscard]] glm::vec2 center() const { return (min + max) * 0.5f; }
};

class UILayout {
 public:
  // Rectangle in screen pixels (origin bottom-left) of an object with a UIRect;
  // scale tweens on the object or its UI parents shrink it about its pivot.
  static ScreenRect RectOf(const GameObject& object, const Screen& screen);
  // Canvas units to pixels for the canvas above the object.
  static float ScaleFactor(const GameObject& object, const Screen& screen);
  // Topmost active, interactable button under the point (last drawn wins). Only the canvas of
  // the highest sort order that has a button or a finger-blocking element there counts: a card
  // drawn over everything keeps taps from the game's buttons beneath it.
  static Button* ButtonAt(SceneManager& scenes, glm::vec2 point, const Screen& screen);
  // Whether the point lies on any element that keeps fingers from the field.
  static bool BlocksFingers(SceneManager& scenes, glm::vec2 point, const Screen& screen);
  // Whether a canvas of a higher sort order than the button's covers the button's centre with
  // a button or a finger-blocking element (a tap there would not reach it).
  static bool Covered(SceneManager& scenes, const Button& button, const Screen& screen);
};

}  // namespace pitfolk

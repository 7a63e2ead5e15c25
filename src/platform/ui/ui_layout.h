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
  // What a tap meets is the last element drawn under the point that is a button or keeps fingers
  // from the field (a panel, a screen's backdrop), over every canvas in drawing order: a pop-up
  // takes every tap over it, also over the buttons beneath it. Screens waiting their turn are
  // skipped.
  // The button a tap there would press: none when it is not interactable.
  static Button* ButtonAt(SceneManager& scenes, glm::vec2 point, const Screen& screen);
  // The button a tap there meets, interactable or not.
  static Button* TopButtonAt(SceneManager& scenes, glm::vec2 point, const Screen& screen);
  // Whether a tap there belongs to the UI (a button or a finger-blocking element).
  static bool BlocksFingers(SceneManager& scenes, glm::vec2 point, const Screen& screen);
  // Whether a tap at the button's centre would meet something else.
  static bool Covered(SceneManager& scenes, const Button& button, const Screen& screen);
};

}  // namespace pitfolk

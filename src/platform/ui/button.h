#pragma once
// A UI button: clicks run its handlers when it is interactable and active.
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

struct ButtonColors {
  glm::vec4 normal{1.0f};
  glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button final : public Component {
 public:
  bool interactable = true;
  ButtonColors colors;
  // Set while a finger that started on it is down (drawn with the pressed colour).
  bool pressed = false;
  // A press plays the platform's click (off where the press has its own sound).
  bool clickSound = true;

  void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
  // What a tap on it does while it is not interactable (a price not yet affordable).
  void AddRefusedListener(std::function<void()> handler) {
    onRefused_.push_back(std::move(handler));
  }
  void RemoveAllListeners() { onClick_.clear(); }
  // What a player's tap does; false when the button would ignore it.
  bool Click();
  // A player's tap while it is not interactable: runs the refused handlers; false when none.
  bool Refuse();
  [[nodiscard]] int clickCount() const { return clickCount_; }

 private:
  std::vector<std::function<void()>> onClick_;
  std::vector<std::function<void()>> onRefused_;
  int clickCount_ = 0;
};

}  // namespace pitfolk

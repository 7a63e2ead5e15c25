#pragma once
// One running tween: a property of an object driven from a start to an end value.
#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/ease.h"

namespace pitfolk {

class GameObject;

enum class TweenProperty : std::uint8_t { Position, LocalPosition, LocalScale, RotateAround };

class Tween {
 public:
  Tween& SetEase(Ease e) {
    ease = e;
    return *this;
  }
  // loops < 0: forever; each loop runs there and back again (yo-yo).
  Tween& SetLoops(int count) {
    loops = count;
    return *this;
  }
  Tween& OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay = seconds;
    return *this;
  }

  [[nodiscard]] bool isAlive() const { return !killed && !completed; }

  GameObject* target = nullptr;
  TweenProperty property = TweenProperty::Position;
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  float degrees = 0.0f;
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
  Ease ease = Ease::Linear;
  int loops = 1;
  int loopsDone = 0;
  bool backwards = false;
  bool killed = false;
  bool completed = false;
  std::function<void()> onComplete;
};

}  // namespace pitfolk

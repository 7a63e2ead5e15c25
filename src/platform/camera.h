#pragma once
// The main camera: perspective or orthographic, looking down its forward (+z) axis.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  bool orthographic = false;
  // Vertical, in degrees.
  float fieldOfView = 60.0f;
  // Half the view's height in world units.
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.53f, 0.75f, 0.92f, 1.0f};

  [[nodiscard]] glm::mat4 viewMatrix() const;
  // On a screen taller than the layout's 9:16 the view is shifted down so that the scene
  // keeps its framing at the bottom and the extra height shows above it.
  [[nodiscard]] glm::mat4 projectionMatrix(float aspect) const;

  // Screen pixels (origin bottom-left) on the platform's screen.
  [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // x, y in screen pixels; z the distance in front of the camera.
  [[nodiscard]] glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
};

}  // namespace pitfolk

#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/platform.h"
#include "platform/view_area.h"

namespace pitfolk {

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  // The world is left-handed (+x right, +y up, +z forward), so are view and projection.
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  const glm::mat4 lens =
      orthographic
          ? glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect,
                            -orthographicSize, orthographicSize, nearClipPlane, farClipPlane)
          : glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
  // The camera is fitted to the screen's width, so a phone taller than the layout's shape
  // sees more above and below. The scene is framed for that shape from the bottom up: the
  // extra height goes on top, where the field's far side is, not under the pit.
  if (aspect <= 0.0f || aspect >= ViewArea::kWidestAspect) return lens;
  const float framed = aspect / ViewArea::kWidestAspect;
  return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, framed - 1.0f, 0.0f)) * lens;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  const Screen& s = platform().screen;
  // Pixels map to -1..1: x = 480 on a screen 1920 wide gives -0.5. Y needs no flip, as both count
  // upwards.
  const glm::vec2 ndc(screenPoint.x / static_cast<float>(s.width) * 2.0f - 1.0f,
                      screenPoint.y / static_cast<float>(s.height) * 2.0f - 1.0f);
  const glm::mat4 inv = glm::inverse(projectionMatrix(s.aspect()) * viewMatrix());
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Under perspective the inverse leaves w different from 1, so both points must be divided before
  // they are subtracted.
  nearP /= nearP.w;
  farP /= farP.w;
  Ray r;
  // The ray starts on the near plane, not at the eye.
  r.origin = glm::vec3(nearP);
  r.direction = glm::normalize(glm::vec3(farP) - glm::vec3(nearP));
  return r;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const Screen& s = platform().screen;
  const glm::vec4 clip = projectionMatrix(s.aspect()) * viewMatrix() * glm::vec4(world, 1.0f);
  // Under perspective w is 0 for a point level with the eye; dividing by 1 then avoids a division
  // by zero.
  const glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
  // Measured along the view axis in world units, so it is negative behind the camera.
  const float depth = glm::dot(world - transform().position(), transform().forward());
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(s.width),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(s.height), depth};
}

}  // namespace pitfolk

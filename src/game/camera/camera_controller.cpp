/*
 * Keeps the visible width constant by deriving the camera's vertical setting from the screen's
 * shape, with one formula for each projection.
 */
#include "game/camera/camera_controller.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

// An orthographic size is half the visible height: 10 units across 1080 by 1920 pixels give 10 /
// 1080 * 0.5 * 1920, about 8.89.
float CameraController::OrthographicSizeFor(float sceneWidth, int width, int height) {
  // Left to right in 32-bit floats: width / W * 0.5 * H.
  return sceneWidth / static_cast<float>(width) * 0.5f * static_cast<float>(height);
}

// The half-angle's tangent scales with the side's length, the angle does not: 90 degrees across
// 1080 by 1920 has tangent 1, times 1.78, so about 121.3 degrees vertically.
float CameraController::VerticalFieldOfViewFor(float horizontalFoV, int width, int height) {
  const float t = std::tan(horizontalFoV * 0.5f * kDegToRad);
  const float a = std::atan(t * static_cast<float>(height) / static_cast<float>(width));
  return (a + a) * kRadToDeg;
}

// The projection is read once; a camera switched later keeps being fitted by the old formula.
void CameraController::OnFirstFrame() {
  _camera = gameObject().GetComponent<Camera>();
  isOrtho = _camera != nullptr && _camera->orthographic;
}

void CameraController::OnUpdate() {
  const Screen& screen = platform().screen;
  // A minimised window can report no size; keep the last fit then.
  if (_camera == nullptr || screen.width <= 0 || screen.height <= 0) return;
  if (isOrtho) {
    _camera->orthographicSize = OrthographicSizeFor(orthoSceneWidth, screen.width, screen.height);
  } else {
    _camera->fieldOfView = VerticalFieldOfViewFor(persHorizontalFoV, screen.width, screen.height);
  }
}

void CameraController::Describe(Report& report) const {
  report.Field("persHorizontalFoV", persHorizontalFoV);
  report.Field("orthoSceneWidth", orthoSceneWidth);
}

}  // namespace pitfolk

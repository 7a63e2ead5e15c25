#pragma once
// Refits the camera to the screen's shape every frame, so the play field spans the same width
// on every phone.
#include "platform/scene/component.h"

namespace pitfolk {

class Camera;

class CameraController : public Component {
 public:
  // Horizontal field of view to keep, degrees (perspective camera).
  float persHorizontalFoV = 90.0f;
  // Visible width to keep, world units (orthographic camera).
  float orthoSceneWidth = 10.0f;

  void OnFirstFrame() override;
  void OnUpdate() override;
  void Describe(Report& report) const override;

  // The fits, for a screen of width by height pixels.
  [[nodiscard]] static float OrthographicSizeFor(float sceneWidth, int width, int height);
  [[nodiscard]] static float VerticalFieldOfViewFor(float horizontalFoV, int width, int height);

 private:
  Camera* _camera = nullptr;
  bool isOrtho = false;
};

}  // namespace pitfolk

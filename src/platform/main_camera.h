#pragma once
// The scene's main camera: the camera on the object tagged "MainCamera", else the first live one.
namespace pitfolk {

class Camera;
class Platform;

[[nodiscard]] Camera* FindMainCamera(Platform& platform);

}  // namespace pitfolk

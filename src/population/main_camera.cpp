/*
 * Finds the active scene's camera: the first live, active one tagged MainCamera, else the first
 * live, active one in object order, else null.
 */
#include "population/main_camera.h"

#include <vector>

#include "platform/camera.h"
#include "platform/platform.h"

namespace pitfolk {

Camera* FindMainCamera(Platform& platform) {
  Camera* first = nullptr;
  for (const auto& o : platform.scenes.activeScene().objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    Camera* camera = o->GetComponent<Camera>();
    if (camera == nullptr) continue;
    if (o->CompareTag("MainCamera")) return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

}  // namespace pitfolk

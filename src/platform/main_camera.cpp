#include "platform/main_camera.h"

#include <cstddef>
#include <vector>

#include "platform/camera.h"
#include "platform/platform.h"

namespace pitfolk {

namespace {

// Where the tagged camera was found last: every finger event asks again, and looking for the
// component object by object costs a type test each.
struct Found {
  const Platform* platform = nullptr;
  const GameObject* object = nullptr;
  const Camera* camera = nullptr;
  std::size_t index = 0;
};
Found found;

bool Live(const GameObject& o) {
  return !o.isDestroyed() && o.activeInHierarchy();
}

}  // namespace

Camera* FindMainCamera(Platform& platform) {
  const auto& objects = platform.scenes.activeScene().objects();
  if (found.platform == &platform && found.index < objects.size() &&
      objects[found.index].get() == found.object) {
    const GameObject& o = *objects[found.index];
    Camera* camera = o.GetComponent<Camera>();
    // Tags are set when a scene is built and objects only ever join at the end, so the first
    // tagged camera stays the first while it stays tagged and live.
    if (camera == found.camera && Live(o) && o.CompareTag("MainCamera")) return camera;
  }
  found = Found{};
  Camera* first = nullptr;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& o = objects[i];
    if (!Live(*o)) continue;
    Camera* camera = o->GetComponent<Camera>();
    if (camera == nullptr) continue;
    if (o->CompareTag("MainCamera")) {
      found = Found{&platform, o.get(), camera, i};
      return camera;
    }
    if (first == nullptr) first = camera;
  }
  return first;
}

}  // namespace pitfolk

#include "game/population/fleeing_alert_controller.h"

#include <glm/geometric.hpp>

#include "platform/camera.h"
#include "platform/main_camera.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace pitfolk {

void FleeingAlertController::OnUpdate() {
  Transform& t = transform();
  if (const Camera* camera = FindMainCamera(platform())) t.LookAt(camera->transform().position());
  const glm::vec3 at = t.position();
  if (at.y < kGoneBelowHeight || glm::length(at) > kGoneBeyondDistance) {
    gameObject().scene().Destroy(gameObject());
  }
}

// The agent went back to the pool (it ran off beyond reach, or the field was cleared): a marker
// left on it would show over the next agent placed from it.
void FleeingAlertController::OnDisable() {
  GameObject& marker = gameObject();
  if (!marker.isDestroyed()) marker.scene().Destroy(marker);
}

}  // namespace pitfolk

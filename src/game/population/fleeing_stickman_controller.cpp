#include "game/population/fleeing_stickman_controller.h"

#include <cstdint>

#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/camera.h"
#include "platform/main_camera.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {
// The pointer sits on the agent's middle, not its feet.
constexpr float kPointAtHeight = 0.45f;
}  // namespace

void FleeingStickmanController::OnFirstFrame() {
  Platform& p = platform();
  firstSpawned = p.hasStore() && ReadKey(p.store(), save_keys::kFirstFleeingStickmanSpawned) != 0;
}

void FleeingStickmanController::SpawnFleeingStickman(Stickman* fleeing) {
  currentStickman = fleeing;
  if (firstSpawned) return;
  firstSpawned = true;
  Platform& p = platform();
  if (p.hasStore()) WriteKey(p.store(), save_keys::kFirstFleeingStickmanSpawned, 1);
  if (firstTimeTuto != nullptr) firstTimeTuto->SetActive(true);
  // Outside a fever a fleeing agent keeps its speed: this one waits for the finger.
  if (fleeing != nullptr) fleeing->walkSpeed = 0.0f;
  PlaceTutoOverAgent();
}

void FleeingStickmanController::StopFleeingRoutine() {
  if (firstTimeTuto != nullptr) firstTimeTuto->SetActive(false);
}

void FleeingStickmanController::OnUpdate() {
  if (firstTimeTuto == nullptr || !firstTimeTuto->activeSelf()) return;
  // Its agent left the game uncaught (a fever ran it off the field, or it got beyond reach): the
  // pointer would stay over nothing, so this step of the tutorial ends as a catch ends it.
  if (currentStickman == nullptr || !currentStickman->isFleeing) {
    StopFleeingRoutine();
    return;
  }
  PlaceTutoOverAgent();
}

void FleeingStickmanController::PlaceTutoOverAgent() {
  if (firstTimeTuto == nullptr || currentStickman == nullptr) return;
  auto* rect = firstTimeTuto->GetComponent<UIRect>();
  Platform& p = platform();
  const Camera* camera = FindMainCamera(p);
  if (rect == nullptr || camera == nullptr) return;
  const glm::vec3 at = camera->WorldToScreenPoint(currentStickman->transform().position() +
                                                  glm::vec3(0.0f, kPointAtHeight, 0.0f));
  // Canvas units from the pointer's anchor in its parent's rectangle to the agent's pixel.
  ScreenRect parent{{0.0f, 0.0f},
                    {static_cast<float>(p.screen.width), static_cast<float>(p.screen.height)}};
  if (firstTimeTuto->parent() != nullptr &&
      firstTimeTuto->parent()->GetComponent<UIRect>() != nullptr) {
    parent = UILayout::RectOf(*firstTimeTuto->parent(), p.screen);
  }
  const glm::vec2 anchorPoint = parent.min + rect->anchor * (parent.max - parent.min);
  const float k = UILayout::ScaleFactor(*firstTimeTuto, p.screen);
  rect->anchoredPosition = (glm::vec2(at.x, at.y) - anchorPoint) / (k > 0.0f ? k : 1.0f);
}

void FleeingStickmanController::Describe(Report& report) const {
  report.Field("firstSpawned", firstSpawned);
  report.Field("currentStickman", currentStickman != nullptr);
  int64_t fleeing = 0;
  if (crowd != nullptr && crowd->state != nullptr) {
    for (const Stickman* s : crowd->state->listStickmanInGame) fleeing += s->isFleeing ? 1 : 0;
  }
  report.Field("fleeingStickmen", fleeing);
  report.Active("firstTimeTuto", firstTimeTuto);
}

}  // namespace pitfolk

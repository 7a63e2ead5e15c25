// The controller's physics step: the clock of every timed feature. The boosts (moving hole, size
// boost, fever) and the fleeing-agent schedule tick first; the step always ends by flipping the
// two-step work counter the agents split their own work by.
#include "game/flow/main_scene_manager.h"
#include "platform/platform.h"

namespace pitfolk {

void MainSceneManager::OnPhysicsStep() {
  TickBoosts(platform().time.deltaTime);
  // 0, 1, 0, 1, ...: each agent works on the steps that match its group.
  idUpdate = idUpdate > 0 ? 0 : idUpdate + 1;
}

}  // namespace pitfolk

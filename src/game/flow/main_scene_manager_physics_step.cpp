// The controller's physics step flips the two-step work counter the agents split their own work
// by. The boosts and the fleeing-agent schedule tick just before it (game/boosts/boost_tick.h).
#include "game/flow/main_scene_manager.h"
#include "platform/platform.h"

namespace pitfolk {

void MainSceneManager::OnPhysicsStep() {
  // 0, 1, 0, 1, ...: each agent works on the steps that match its group.
  idUpdate = idUpdate > 0 ? 0 : idUpdate + 1;
}

}  // namespace pitfolk

#include "game/population/fleeing_schedule.h"

#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/population/fleeing_launch.h"
#include "game/population/pool.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void FleeingSchedule::OnPhysicsStep() {
  Step(platform().time.deltaTime);
}

void FleeingSchedule::Step(float dt) {
  if (_mainSceneManager == nullptr) return;
  MainSceneManager& m = *_mainSceneManager;
  if (!m.GetIsFleeingStickmanActivated()) return;
  if (m.fleeingStickmanCurrentCooldown > 0.0f) {
    m.fleeingStickmanCurrentCooldown -= dt;
    return;
  }
  const bool shopOpen =
      m.uiManager != nullptr && m.uiManager->ShopUI != nullptr && m.uiManager->ShopUI->activeSelf();
  const bool boostOn = crowd != nullptr && (crowd->mode.feverRunning || crowd->mode.movingHoleOut);
  if (shopOpen || boostOn) {
    m.fleeingStickmanCurrentCooldown += kFleeingPostponeSeconds;
    return;
  }
  m.StartRoutine(StartFleeingStickman(m));
  m.fleeingStickmanCurrentCooldown = m.fleeingStickmanCooldown;
}

}  // namespace pitfolk

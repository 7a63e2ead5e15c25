#include "game/population/fleeing_schedule.h"

#include "game/population/fleeing_launch.h"
#include "game/population/pool.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void FleeingSchedule::OnPhysicsStep() {
  Step(platform().time.deltaTime);
}

void FleeingSchedule::Step(float dt) {
  if (fleeingStickmanCurrentCooldown == nullptr || fleeingStickmanCooldown == nullptr) return;
  if (!isFleeingStickmanActivated || !isFleeingStickmanActivated()) return;
  float& left = *fleeingStickmanCurrentCooldown;
  if (left > 0.0f) {
    left -= dt;
    return;
  }
  const bool shopOpen = ShopUI != nullptr && ShopUI->activeSelf();
  const bool boostOn = crowd != nullptr && (crowd->mode.feverRunning || crowd->mode.movingHoleOut);
  if (shopOpen || boostOn) {
    left += kFleeingPostponeSeconds;
    return;
  }
  StartRoutine(StartFleeingStickman(*this));
  left = *fleeingStickmanCooldown;
}

}  // namespace pitfolk

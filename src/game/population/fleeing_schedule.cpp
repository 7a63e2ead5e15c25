/*
 * Counts down to the next fleeing agent on physics steps and starts the launch routine once the
 * wait is over. The first frame decides whether the event is on; until then Step returns at once
 * and the countdown stands still. A launch that comes due under an open shop or a boost is put
 * off, not dropped.
 */
#include "game/population/fleeing_schedule.h"

#include "game/population/fleeing_launch.h"
#include "game/population/pool.h"
#include "game/state/cohort_features.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

void FleeingSchedule::OnFirstFrame() {
  // The cohorts AB12SpecialGuy, AB14AllADFrequencyAB8, AB14AllADFrequencyABNew and
  // AB15AllExceptFasterLevel have the event.
  const CohortName cohort = asks.playerCohort();
  if (!CohortFeatures::Of(cohort).fleeingHuman) return;
  Platform& p = platform();
  isFleeingStickmanActivated =
      p.hasStore() && ReadKey(p.store(), save_keys::kLaboratoriesOwned) > 0;
  if (asks.onFirstLaboratoryBought) {
    asks.onFirstLaboratoryBought([this] { ActivateFleeingStickmanRoutine(); });
  }
  // Set even while the event is off, so a laboratory bought later still gives the full first wait.
  fleeingStickmanCurrentCooldown = kFleeingStickmanStartCooldown;
}

void FleeingSchedule::ActivateFleeingStickmanRoutine() {
  isFleeingStickmanActivated = true;
}

void FleeingSchedule::Describe(Report& report) const {
  report.Field("isFleeingStickmanActivated", isFleeingStickmanActivated);
  report.Field("fleeingStickmanCooldown", fleeingStickmanCooldown);
  report.Field("fleeingStickmanCurrentCooldown", fleeingStickmanCurrentCooldown);
}

void FleeingSchedule::OnPhysicsStep() {
  Step(platform().time.deltaTime);
}

void FleeingSchedule::Step(float dt) {
  if (!isFleeingStickmanActivated) return;
  float& left = fleeingStickmanCurrentCooldown;
  if (left > 0.0f) {
    left -= dt;
    return;
  }
  const bool shopOpen = ShopUI != nullptr && ShopUI->activeSelf();
  const bool boostOn = crowd != nullptr && (crowd->mode.feverRunning || crowd->mode.movingHoleOut);
  if (shopOpen || boostOn) {
    // The time left is zero or slightly below here: from -0.01 the next try comes after 2.99
    // seconds.
    left += kFleeingPostponeSeconds;
    return;
  }
  StartRoutine(StartFleeingStickman(*this));
  left = fleeingStickmanCooldown;
}

}  // namespace pitfolk

/*
 * Drives the boosts from the physics step, handing the same dt to each. A boost's progress is
 * checked before its cohort switch: until the progress is there the button is hidden whatever the
 * cohort, and after that a boost the cohort lacks is simply not stepped. Without a game state
 * nothing is ticked at all.
 */
#include "game/boosts/boost_tick.h"

#include "game/boosts/fever_timer.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/state/cohort_features.h"
#include "game/state/game_state.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

namespace {
// The player's cohort switches; Control's when the scene has no cohort source.
const CohortFeatures& Features(const BoostTick::Asks& asks) {
  return CohortFeatures::Of(asks.playerCohort());
}
}  // namespace

void BoostTick::OnPhysicsStep() {
  Step(platform().time.deltaTime);
}

void BoostTick::Step(float dt) {
  if (_gameState == nullptr) return;
  MovingHoleStep(dt);
  SizeBoostStep(dt);
  if (fever != nullptr) fever->Tick(dt);
}

void BoostTick::MovingHoleStep(float dt) {
  if (movingHole == nullptr) return;
  const bool firstObjectiveReached =
      firstObjectiveMark != nullptr && firstObjectiveMark->activeSelf();
  if (!firstObjectiveReached) {
    movingHole->HideButton();
    return;
  }
  if (Features(asks).movingHole) movingHole->MoveHoleBehaviour(dt);
}

void BoostTick::SizeBoostStep(float dt) {
  if (sizeBoost == nullptr) return;
  // At exactly 1000 the button is still hidden; 1001 is the first count that offers the boost.
  if (_gameState->numStickmanKilled <= kSizeBoostPopulation) {
    sizeBoost->HideButton();
    return;
  }
  if (Features(asks).sizeBoost) sizeBoost->SizeBoostBehaviour(dt);
}

}  // namespace pitfolk

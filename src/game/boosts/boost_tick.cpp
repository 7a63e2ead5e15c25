#include "game/boosts/boost_tick.h"

#include "game/boosts/fever_timer.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/flow/main_scene_manager.h"
#include "game/state/cohort_features.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

namespace {
// The player's cohort switches; Control's when the scene has no cohort source.
const CohortFeatures& Features(const MainSceneManager& m) {
  return CohortFeatures::Of(m.PlayerCohort());
}
}  // namespace

void BoostTick::OnPhysicsStep() {
  Step(platform().time.deltaTime);
}

void BoostTick::Step(float dt) {
  if (_mainSceneManager == nullptr) return;
  MovingHoleStep(dt);
  SizeBoostStep(dt);
  if (fever != nullptr) fever->Tick(dt);
}

void BoostTick::MovingHoleStep(float dt) {
  if (movingHole == nullptr) return;
  const std::vector<GameObject*>& marks = _mainSceneManager->listObjectivesAchieved;
  const bool firstObjectiveReached =
      !marks.empty() && marks[0] != nullptr && marks[0]->activeSelf();
  if (!firstObjectiveReached) {
    movingHole->HideButton();
    return;
  }
  if (Features(*_mainSceneManager).movingHole) movingHole->MoveHoleBehaviour(dt);
}

void BoostTick::SizeBoostStep(float dt) {
  if (sizeBoost == nullptr) return;
  if (_mainSceneManager->numStickmanKilled <= kSizeBoostPopulation) {
    sizeBoost->HideButton();
    return;
  }
  if (Features(*_mainSceneManager).sizeBoost) sizeBoost->SizeBoostBehaviour(dt);
}

}  // namespace pitfolk

#include "game/boosts/boost_tick.h"

#include "game/ads/ad_manager.h"
#include "game/boosts/fever_timer.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/cohorts/ab_test_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/population/fleeing_launch.h"
#include "game/state/cohort_features.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

namespace {
// The player's cohort switches; Control's when the scene has no cohort source.
const CohortFeatures& Features(const MainSceneManager& m) {
  if (m._adManager == nullptr || m._adManager->_abTestManager == nullptr) {
    return CohortFeatures::Of(CohortName::Control);
  }
  return m._adManager->_abTestManager->features();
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
  FleeingStep(dt);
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

void BoostTick::FleeingStep(float dt) {
  MainSceneManager& m = *_mainSceneManager;
  if (!m.GetIsFleeingStickmanActivated()) return;
  if (m.fleeingStickmanCurrentCooldown > 0.0f) {
    m.fleeingStickmanCurrentCooldown -= dt;
    return;
  }
  const bool shopOpen =
      m.uiManager != nullptr && m.uiManager->ShopUI != nullptr && m.uiManager->ShopUI->activeSelf();
  const bool feverRuns = fever != nullptr && fever->isFeverActivated;
  const bool holeOut = movingHole != nullptr && movingHole->isMovingHoleActivated;
  if (shopOpen || feverRuns || holeOut) {
    m.fleeingStickmanCurrentCooldown += kFleeingPostponeSeconds;
    return;
  }
  m.StartRoutine(StartFleeingStickman(m));
  m.fleeingStickmanCurrentCooldown = m.fleeingStickmanCooldown;
}

}  // namespace pitfolk

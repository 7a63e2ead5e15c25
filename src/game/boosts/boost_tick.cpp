#include "game/boosts/boost_tick.h"

#include "game/ads/ad_manager.h"
#include "game/boosts/fever_timer.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/cohorts/ab_test_manager.h"
#include "game/cohorts/cohort_features.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/population/fleeing_launch.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace pitfolk {

namespace {
// The player's cohort switches; Control's when the scene has no cohort source.
const CohortFeatures& Features(const MainSceneManager& m) {
  if (m._adManager == nullptr || m._adManager->_abTestManager == nullptr) {
    return CohortFeatures::Of(CohortName::Control);
  }
  return m._adManager->_abTestManager->features();
}

void HideButtonOf(Button* button) {
  if (button != nullptr) button->gameObject().SetActive(false);
}
}  // namespace

void BoostTick::Step(float dt) {
  MovingHoleStep(dt);
  SizeBoostStep(dt);
  FeverTimer(m_).Tick(dt);
  FleeingStep(dt);
}

void BoostTick::MovingHoleStep(float dt) {
  const std::vector<GameObject*>& marks = m_.listObjectivesAchieved;
  const bool firstObjectiveReached =
      !marks.empty() && marks[0] != nullptr && marks[0]->activeSelf();
  if (!firstObjectiveReached) {
    HideButtonOf(m_.moveHoleButton);
    return;
  }
  if (Features(m_).movingHole) MovingHole(m_).MoveHoleBehaviour(dt);
}

void BoostTick::SizeBoostStep(float dt) {
  if (m_.numStickmanKilled <= kSizeBoostPopulation) {
    HideButtonOf(m_.sizeBoostButton);
    return;
  }
  if (Features(m_).sizeBoost) SizeBoost(m_).SizeBoostBehaviour(dt);
}

void BoostTick::FleeingStep(float dt) {
  if (!m_.GetIsFleeingStickmanActivated()) return;
  if (m_.fleeingStickmanCurrentCooldown > 0.0f) {
    m_.fleeingStickmanCurrentCooldown -= dt;
    return;
  }
  const bool shopOpen = m_.uiManager != nullptr && m_.uiManager->ShopUI != nullptr &&
                        m_.uiManager->ShopUI->activeSelf();
  if (shopOpen || m_.isFeverActivated || m_.isMovingHoleActivated) {
    m_.fleeingStickmanCurrentCooldown += kFleeingPostponeSeconds;
    return;
  }
  m_.StartRoutine(StartFleeingStickman(m_));
  m_.fleeingStickmanCurrentCooldown = m_.fleeingStickmanCooldown;
}

}  // namespace pitfolk

// The controller's calls into the subsystems built on the game flow: the agent pool, the shops,
// ad pacing and cohorts. Each call acts as if its subsystem were absent when the scene has none,
// so every step of start-up and play also runs in a scene built without it.
#include "game/flow/main_scene_manager.h"

#include "game/ads/ad_manager.h"
#include "game/cohorts/ab_test_manager.h"
#include "game/cohorts/cohort_features.h"
#include "game/economy/shop_manager.h"
#include "game/economy/upgrades_manager.h"
#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace pitfolk {

// _adManager and _upgradesManager: the first live AdManager and UpgradesManager of the scene.
void MainSceneManager::FindSceneManagers() {
  const Scene& scene = gameObject().scene();
  _adManager = scene.FindFirstComponent<AdManager>();
  _upgradesManager = scene.FindFirstComponent<UpgradesManager>();
}

// The pool's FirstBatch builds every agent of the scene, inactive.
void MainSceneManager::BuildPool() {
  if (pool != nullptr) pool->FirstBatch();
}

bool MainSceneManager::PoolHasAgents() const {
  return pool != nullptr && !pool->list.empty();
}

// Pool.GetObject, then the agent joins listStickmanInGame, active, under stickmanParent.
bool MainSceneManager::PlaceAgentFromPool() {
  Stickman* agent = pool != nullptr ? pool->GetObject() : nullptr;
  if (agent == nullptr) return false;
  listStickmanInGame.push_back(agent);
  agent->gameObject().SetActive(true);
  agent->gameObject().SetParent(stickmanParent, true);
  return true;
}

// The cohorts AB12SpecialGuy, AB14AllADFrequencyAB8, AB14AllADFrequencyABNew and
// AB15AllExceptFasterLevel, read from the ad manager's cohort holder, have the event.
bool MainSceneManager::CohortHasFleeingEvent() const {
  return CohortFeatures::Of(PlayerCohort()).fleeingHuman;
}

CohortName MainSceneManager::PlayerCohort() const {
  if (_adManager == nullptr || _adManager->_abTestManager == nullptr) return CohortName::Control;
  return _adManager->_abTestManager->GetPlayerCohort();
}

// ActivateFleeingStickmanRoutine on the shop's firstFactoryBoughtEvent.
void MainSceneManager::SubscribeFirstFactoryBought() {
  if (_shopManager == nullptr) return;
  _shopManager->firstFactoryBoughtEvent.push_back([this] { ActivateFleeingStickmanRoutine(); });
}

// The shop lands on its build page: buildContent shown, speedUpContent and statsContent hidden,
// buildTab's button white, the other tabs in the shop's normalColorTab.
void MainSceneManager::ShowShopBuildPage() {
  if (_shopManager != nullptr) _shopManager->OnBuildTabClicked();
}

// Closing the shop shows an interstitial while the countdown between interstitials is not
// armed, and arms it, so only the first close before a timed interstitial shows one.
void MainSceneManager::ShowInterstitialAfterShop() {
  if (_adManager != nullptr) _adManager->ShowEarlyInterstitial();
}

}  // namespace pitfolk

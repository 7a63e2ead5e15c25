// The controller's calls into the subsystems built on the game flow: the agent pool, the shops,
// ad pacing and cohorts. Their types are only declared here; until a subsystem's library fills
// its call in, the call acts as if that subsystem were absent from the scene, so every step of
// start-up and play runs without it.
#include "game_flow/main_scene_manager.h"

#include "boosts/ab_test_manager.h"
#include "boosts/ad_manager.h"
#include "boosts/cohort_features.h"
#include "economy/shop_manager.h"
#include "economy/upgrades_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "population/pool.h"
#include "population/stickman.h"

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

bool MainSceneManager::PoolHasAgents() const { return pool != nullptr && !pool->list.empty(); }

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
  if (_adManager == nullptr || _adManager->_abTestManager == nullptr) return false;
  return CohortFeatures::Of(_adManager->_abTestManager->GetPlayerCohort()).fleeingHuman;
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

// Closing the shop shows an interstitial while the ad pacing has not started counting down,
// then starts it (canCountDown).
void MainSceneManager::ShowInterstitialAfterShop() {}

}  // namespace pitfolk

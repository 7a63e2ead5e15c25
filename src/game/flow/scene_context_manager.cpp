/*
 * Registers a scene's context with the game manager while it lives, and reports a finished game to
 * the publisher services.
 */
#include "game/flow/scene_context_manager.h"

#include "game/flow/game_manager.h"
#include "platform/report.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

// Only a found instance is remembered; after a null the next call looks again.
GameManager* SceneContextManager::gameManager() {
  if (_gameManager == nullptr) _gameManager = GameManager::Instance();
  return _gameManager;
}

void SceneContextManager::OnCreate() {
  if (GameManager* gm = gameManager()) gm->currentSceneManager = this;
}

void SceneContextManager::OnDestroy() {
  // The survivor must not keep naming a context that is gone.
  GameManager* gm = GameManager::Instance();
  // If another context has registered meanwhile, its entry stays.
  if (gm != nullptr && gm->currentSceneManager == this) gm->currentSceneManager = nullptr;
}

// isVictory must be set before this call, as MainSceneManager does in ShowFinalSummary.
void SceneContextManager::OnSuccess() {
  TarvikPlexa::OnGameFinished(isVictory, 1.0, nullptr, nullptr);
}

void SceneContextManager::Describe(Report& report) const {
  report.Field("gameHasStarted", gameHasStarted);
  report.Field("isVictory", isVictory);
}

}  // namespace pitfolk

#include "game/flow/game_manager.h"

#include <algorithm>
#include <vector>

#include "game/flow/save_manager.h"
#include "game/flow/scene_context_manager.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace pitfolk {

GameManager* GameManager::_instance = nullptr;

namespace {
// Every created GameManager, for the lookup when no instance has been claimed.
std::vector<GameManager*>& Created() {
  static std::vector<GameManager*> all;
  return all;
}
}  // namespace

GameManager* GameManager::Instance() {
  if (_instance != nullptr) return _instance;
  for (GameManager* gm : Created()) {
    const GameObject& o = gm->gameObject();
    if (o.activeInHierarchy() && !o.isDestroyed()) {
      _instance = gm;
      return gm;
    }
  }
  return nullptr;
}

GameManager::~GameManager() {
  std::erase(Created(), this);
  if (_instance == this) _instance = nullptr;
}

void GameManager::OnCreate() {
  Created().push_back(this);
  Platform& p = platform();
  if (_instance == nullptr) {
    _instance = this;
    p.scenes.DontDestroyOnLoad(gameObject());
  } else if (_instance != this) {
    // A second preload: the first instance, its scene context and its levels stay.
    gameObject().scene().Destroy(gameObject());
  }
  p.time.targetFrameRate = kTargetFrameRate;
  if (p.hasStore()) {
    _currentLevel = SaveManager::GetCurrentLevel(p.store());
    levelToPlay = SaveManager::GetLevelToPlay(p.store());
  }
}

void GameManager::OnUpdate() {
  // Development shortcut: space ends the game as if the goal had been reached.
  if (platform().input.GetKeyDown(Key::Space) && currentSceneManager != nullptr) {
    currentSceneManager->OnSuccess();
  }
}

void GameManager::OnDestroy() {
  std::erase(Created(), this);
  if (_instance == this) _instance = nullptr;
}

void GameManager::Describe(Report& report) const {
  if (_instance != this) return;
  report.Field("_currentLevel", _currentLevel);
  report.Field("levelToPlay", levelToPlay);
}

}  // namespace pitfolk

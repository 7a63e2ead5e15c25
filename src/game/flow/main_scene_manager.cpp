#include "game/flow/main_scene_manager.h"
#include "game/events/game_events.h"
#include "game/state/game_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/save_manager.h"
#include "game/flow/ui_manager.h"
#include "game/state/date_time_text.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

KeyValueStore& MainSceneManager::store() const {
  return platform().store();
}

MainSceneManager* MainSceneManager::Locate(const Scene& scene) {
  GameManager* gm = GameManager::Instance();
  auto* current =
      gm != nullptr ? dynamic_cast<MainSceneManager*>(gm->currentSceneManager) : nullptr;
  return current != nullptr ? current : scene.FindFirstComponent<MainSceneManager>();
}

void MainSceneManager::OnFirstFrame() {
  InstantiateLevel();
  platform().time.targetFrameRate = kTargetFrameRate;
  BuildPool();
  saveRoutine_ = StartRoutine(SaveDataUpdateUI());
  if (uiManager != nullptr) uiManager->OnStartButtonClicked();
  gameHasStarted = true;
  state->idleColor = glm::vec4(1.0f);
  state->clickedColor = state->selectedColor;

  CheckInitialVars();
  // Drawn once whatever "alreadyDone" holds: after a win the label keeps its text above 99999,
  // and a new scene's text is only the placeholder.
  state->DrawHumanCount();
  // A game won and left before its summary was closed: the summary comes back, or the next game
  // could never begin.
  if (ReadKey(store(), save_keys::kAlreadyDone) != 0 &&
      state->numStickmanKilled > GameState::kSuccessPopulation) {
    ShowFinalSummary();
  }

  if (state->numStickmanKilled >= kProductionPhaseCount) {
    numStickmanOnScreen = ReadKey(store(), save_keys::kNumStickmanOnScreen);
    // 32-bit arithmetic as stored; kept inside the int range instead of overflowing.
    // In doubles: a saved year 0 at the highest rate is past what 64 bits can multiply.
    const double produced = static_cast<double>(state->numStickmanInstantiatedPerSec) *
                            std::trunc(static_cast<double>(timeInSeconds));
    const auto wanted =
        static_cast<int64_t>(std::clamp(static_cast<double>(numStickmanOnScreen) + produced,
                                        static_cast<double>(std::numeric_limits<int32_t>::min()),
                                        static_cast<double>(std::numeric_limits<int32_t>::max())));
    ActivateRightAmountOfStickmen(static_cast<int>(wanted));
  } else {
    StartRoutine(CheckInitialStickmen());
  }

  numObjectivesCompleted = ReadKey(store(), save_keys::kNumObjectivesCompleted);
  // A damaged count must not reach past the markers the scene has.
  const auto marks = static_cast<std::size_t>(std::clamp<int64_t>(
      numObjectivesCompleted, 0, static_cast<int64_t>(listObjectivesAchieved.size())));
  for (std::size_t i = 0; i < marks; ++i) {
    if (listObjectivesAchieved[i] != nullptr) listObjectivesAchieved[i]->SetActive(true);
  }

  // Haptics start off in every play scene until the player turns them on.
  state->hapticsActivated = false;
}

void MainSceneManager::BuildPool() {
  if (asks.buildPool) asks.buildPool();
}

bool MainSceneManager::PoolHasAgents() const {
  return asks.poolHasAgents && asks.poolHasAgents();
}

bool MainSceneManager::PlaceAgentFromPool() {
  return asks.placeAgentFromPool && asks.placeAgentFromPool();
}

void MainSceneManager::InstantiateLevel() {
  GameManager* gm = gameManager();
  if (gm == nullptr || gm->_LevelManager == nullptr) return;
  const LevelManager& levels = *gm->_LevelManager;
  if (levels.listLevels.empty()) {
    platform().log.Line("The level list is empty; no level template to place");
    return;
  }
  if (gm->levelToPlay < 0 ||
      static_cast<std::size_t>(gm->levelToPlay) >= levels.listLevels.size()) {
    gm->levelToPlay = 0;
    SaveManager::SetLevelToPlay(store(), 0);
  }
  gameObject().scene().Instantiate(levels.GetLevelById(gm->levelToPlay), transform().position());
}

void MainSceneManager::OnFocusChange(bool focus) {
  // Before start-up the fields hold no restored state; saving them would overwrite the save.
  if (!hasStarted() || storeWiped_) return;
  if (!focus) {
    hasPausedTheGame = true;
    SaveCountersAndTime();
    currentTimeAndDate = lastSavedTimeAndDate;
    WriteKey(store(), save_keys::kNumStickmanOnScreen,
             static_cast<int32_t>(std::min<std::size_t>(state->listStickmanInGame.size(),
                                                        std::numeric_limits<int32_t>::max())));
    if (events != nullptr) events->gameSaving.Raise();
    return;
  }
  if (hasPausedTheGame) {
    hasPausedTheGame = false;
    CheckInitialVars();
  }
}

void MainSceneManager::OnQuit() {
  // Closed from the background, with no frame since the focus loss: the time away began then,
  // and that time is already saved.
  const bool closedInTheBackground = hasPausedTheGame;
  hasPausedTheGame = false;
  if (!hasStarted() || storeWiped_) return;
  if (events != nullptr) events->gameSaving.Raise();
  if (closedInTheBackground) {
    state->StoreStickmanCount();
    state->StoreCurrencyCount();
  } else {
    SaveCountersAndTime();
  }
}

void MainSceneManager::SaveCountersAndTime() {
  state->StoreStickmanCount();
  state->StoreCurrencyCount();
  const double now = platform().clock.NowUnixSeconds();
  lastSavedTimeAndDate = now;
  WriteKey(store(), save_keys::kLastSavedTimeAndDate, DateTimeText::Format(now));
}

}  // namespace pitfolk

#pragma once
// The controller of a play scene and its context: the start-up and restore, the periodic save,
// the screen operations and what is saved on focus loss and quit. The counts it restores and
// saves are the scene's GameState (game/state/game_state.h), which every feature reads. The
// boosts keep their own state (game/boosts/); the controller tells them of a restore and a save
// through GameRestored and GameSaving.
//
// Operations by concern: main_scene_manager.cpp (start-up, focus, quit),
// _restore.cpp (restore and offline catch-up, first agents), _counters.cpp (counts, HUD,
// periodic save), _screens.cpp (buttons and the end of a game), _describe.cpp (the headless
// report). What it needs of the other features goes through `asks` and the scene's events.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/scene_context_manager.h"
#include "large_number/large_number.h"
#include "platform/routine/routine.h"

namespace pitfolk {

class GameEvents;
class Button;
class GameObject;
class GameState;
class Image;
class KeyValueStore;
class ParticleEffect;
class Scene;
class Stickman;
class TextLabel;
class UIManager;

class MainSceneManager : public SceneContextManager {
 public:
  static constexpr int kTargetFrameRate = 30;
  // Counts from which the field is restored from the store and offline production is credited.
  static constexpr uint64_t kProductionPhaseCount = 500;
  // Absences at least this long open the offline recap.
  static constexpr float kRecapSeconds = 900.0f;
  static constexpr float kSaveIntervalSeconds = 10.0f;
  static constexpr float kFirstAgentsDelaySeconds = 0.02f;
  // The summary's close button takes presses only after this, so a tap meant for the screen
  // it replaced does not wipe the save.
  static constexpr float kSummaryCloseDelaySeconds = 1.0f;

  // The counts every feature reads; on this controller's object.
  GameState* state = nullptr;
  UIManager* uiManager = nullptr;
  GameEvents* events = nullptr;
  // What the controller asks of the pool. scenes/play_scene_events.cpp connects each; one left
  // empty answers as if the pool were absent from the scene.
  struct Asks {
    // The pool makes every agent of the scene, inactive.
    std::function<void()> buildPool;
    std::function<bool()> poolHasAgents;
    // A random idle agent onto the field; false when there is none.
    std::function<bool()> placeAgentFromPool;
  } asks;

  // The agents' container and the pit are the crowd's (Pool::stickmanParent, Pool::hole); the
  // agents on the field are the game state's.
  // The recap's line saying how long the player was away.
  TextLabel* recapAwayText = nullptr;
  TextLabel* stickmanCreated = nullptr;
  LargeNumber stickmanCreatedLN;
  ParticleEffect* particleReward = nullptr;

 private:
  int32_t numStickmanOnScreen = 0;

 public:
  GameObject* shopButton = nullptr;

  // Changeable Vars
  int32_t numStickmenVisibleInGame = 0;
  float stickmanKilledAfterReduction = 0.1f;
  float hoursBeforeReduction = 0.05f;

  // Time Vars
 private:
  std::chrono::duration<double> timeDifference{0.0};

 public:
  float timeInSeconds = 0.0f;

 private:
  // UTC, seconds since 1970.
  std::optional<double> currentTimeAndDate;
  std::optional<double> lastSavedTimeAndDate;

 public:
  // The fleeing event's alert (its switch, cooldowns, tutorial and marker template are the
  // fleeing schedule's; the touch effects are the finger controller's).
  GameObject* fleeingAlertUI = nullptr;

  // stats objectives achieved
  int32_t numObjectivesCompleted = 0;
  TextLabel* humansCreated = nullptr;
  std::vector<GameObject*> listObjectivesAchieved;
  int32_t idUpdate = 0;

 private:
  bool hasPausedTheGame = false;

 public:
  // The game manager's current context when it is a play scene's, else the first live one in
  // `scene` (a scene opened without the preload scene); null when there is none.
  [[nodiscard]] static MainSceneManager* Locate(const Scene& scene);

  // Hooks.
  void OnFirstFrame() override;
  // Flips idUpdate; the timed features tick just before it (game/boosts/boost_tick.h).
  void OnPhysicsStep() override;
  void OnFocusChange(bool focus) override;
  void OnQuit() override;
  void Describe(Report& report) const override;

  // The periodic save of the counts and the time.
  Routine SaveDataUpdateUI();

  // Restore and offline catch-up (also run when focus returns).
  void CheckInitialVars();
  Routine CheckInitialStickmen();
  // Moves up to min(activeStickmen, numStickmenVisibleInGame) agents from the pool to the field;
  // returns how many it moved.
  int ActivateRightAmountOfStickmen(int activeStickmen);

  // Screens.
  void OnShopButtonClicked();
  void OnNextButtonTutoClicked();
  void OnSettingsButtonClicked();
  void OnGDPRComplianceClicked();
  void OnSuccess() override;
  void OnCloseButtonFinalSummaryClicked();

  // Read-only views of private state, for the systems that watch it (report, tests).
  [[nodiscard]] int32_t GetNumStickmanOnScreen() const { return numStickmanOnScreen; }
  [[nodiscard]] bool GetHasPausedTheGame() const { return hasPausedTheGame; }
  [[nodiscard]] std::optional<double> GetLastSavedTimeAndDate() const {
    return lastSavedTimeAndDate;
  }

 private:
  [[nodiscard]] KeyValueStore& store() const;
  // Both counts and the moment they were saved, so a catch-up after any stop (even a crash)
  // counts from the counts it restores.
  void SaveCountersAndTime();
  // Absence since the stored save time; false (with a log line) when there is none to trust.
  bool MeasureAbsence();
  // Tells the features that the store was read back: `cooldownsDue` with the absence that
  // shortens what cools down.
  void RaiseRestored(bool cooldownsDue, float absence);
  void InstantiateLevel();
  // Closes the other screens, shows the summary and holds its close button back a moment.
  void ShowFinalSummary();
  Routine ReleaseSummaryCloseButton();

  // The asks above; each does nothing, or answers as if the feature were absent, while it is
  // not connected.
  void BuildPool();
  [[nodiscard]] bool PoolHasAgents() const;
  bool PlaceAgentFromPool();

  RoutineHandle saveRoutine_;
  RoutineHandle summaryCloseRoutine_;
  // Set by the end-of-game wipe: nothing of the finished game may be saved after it.
  bool storeWiped_ = false;
};

}  // namespace pitfolk

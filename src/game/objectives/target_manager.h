#pragma once
// The ladder of population objectives. Shows the next one on the HUD, notices when the population
// reaches it, counts and saves completions, lights a marker for every reached objective and, while
// the player is playing, rewards a completion with the fever button. Objectives passed while the
// game was closed are listed on the recap and leave one fever pending, which carries over to the
// next start when the game quits.
#include <cstdint>
#include <string>
#include <vector>

#include "large_number/large_number.h"
#include "platform/scene/component.h"

namespace pitfolk {

class GameEvents;
class GameObject;
class GameState;
class TextLabel;

class TargetManager : public Component {
 public:
  // Objectives up to this are written in plain digits, above it in the short form.
  static constexpr uint64_t kObjectivePlainMax = 9999;
  static constexpr const char* kObjectivePrefix = "Next Step: ";

  GameState* _gameState = nullptr;
  GameEvents* events = nullptr;
  // Editor-set: the fever button, shown while a won fever waits on it.
  GameObject* feverButton = nullptr;
  // A fever runs (FeverStarted, FeverEnded): a completion then wins no second fever.
  bool feverRunning = false;
  // Population thresholds, ascending, and one caption each (editor-set).
  std::vector<uint64_t> listObjectives;
  std::vector<std::string> listObjectivesText;
  TextLabel* objectiveText = nullptr;
  LargeNumber actualObjectiveLN;
  // The objective now aimed at.
  uint64_t actualObjective = 0;
  // The player has touched an agent in this process: completions are celebrated from then on.
  static inline bool playing = false;
  TextLabel* objectiveCompletedPlaying = nullptr;
  // Editor-set: the completion screen and its threshold label, and one marker an objective,
  // lit once it is reached.
  GameObject* ObjectiveAchievedUI = nullptr;
  TextLabel* humansCreated = nullptr;
  std::vector<GameObject*> listObjectivesAchieved;
  // The recap's two rows of objectives reached while away: threshold, row, caption.
  TextLabel* humansCreatedRecapUI1 = nullptr;
  GameObject* firstObjectiveUI = nullptr;
  TextLabel* firstObjectiveUIText = nullptr;
  TextLabel* humansCreatedRecapUI2 = nullptr;
  GameObject* secondObjectiveUI = nullptr;
  TextLabel* secondObjectiveUIText = nullptr;
  // The completed count the store held on the first frame.
  int32_t numObjectivesAlreadyCompleted = 0;
  // Objectives newly found reached on the first frame.
  static inline int32_t numFeverToGive = 0;
  // A fever waits on the fever button until it is pressed.
  static inline bool isFeverAvailable = false;

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnFocusChange(bool focus) override;
  void OnQuit() override;
  void Describe(Report& report) const override;

  // The objective label goes (the last objective passed, the game won).
  void HideObjectiveLabel();
  // The player touched an agent: completions are celebrated from now on (process-wide).
  static void MarkPlaying() { playing = true; }
  // The wheel's fever prize: the fever already waiting on the button starts now, and the prize
  // waits in its place. Without the objectives in the scene (`objectives` null) only the prize
  // waits.
  static void OnFeverPrizeWon(TargetManager* objectives);
  // A watched double-up video: the fever button holds a fever again.
  static void OnFeverDoubleUpWon() { isFeverAvailable = true; }
  // The fever button (and the reward wheel): asks for a fever (FeverAsked).
  void FeverButtonClicked();
  // The objectives passed while away: markers, recap rows, one pending fever, the stored count.
  void UpdateStatsTab();
  // actualObjective as a split count ("nbOfIntObjective", "moduloObjective").
  void StoreLastObjectiveCount();
  // "Next Step: " and the number: plain up to 9999, else the short form with one decimal.
  static void ConvertToLargeNumberObjective(uint64_t number, TextLabel* label,
                                            LargeNumber& numberLN);
  // Whole number with thousands separators, as the "n0" format writes it: "1,500".
  [[nodiscard]] static std::string GroupedDigits(uint64_t number);

 private:
  [[nodiscard]] uint64_t Population() const;
  void ShowReachedMarkers(uint64_t population);
  void CelebrateCompletion(std::size_t k);
};

}  // namespace pitfolk

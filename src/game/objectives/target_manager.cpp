/*
 * Follows the population through a list of thresholds and offers a fever when one is passed. On
 * the first frame it picks the next objective and shows a recap of those reached since the stored
 * count; after that OnUpdate advances the objective during play. listObjectives must be in
 * ascending order, because the first larger entry is taken as the next goal and the last entry as
 * the final one. The pending fever lives in isFeverAvailable and is saved when focus is lost or
 * the game quits.
 */
#include "game/objectives/target_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/events/game_events.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "large_number/count_display.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {

void SetText(TextLabel* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}
void Show(GameObject* object) {
  if (object != nullptr) object->SetActive(true);
}
}  // namespace

std::string TargetManager::GroupedDigits(uint64_t number) {
  std::string digits;
  CountDisplay::AppendDigits(number, digits);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one before
    // the 2 and one before the 5, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

void TargetManager::ConvertToLargeNumberObjective(uint64_t number, TextLabel* label,
                                                  LargeNumber& numberLN) {
  // Stands in for the label's text, so the call also works without a label.
  std::string scratch;
  CountDisplay::Show(number, label != nullptr ? label->text : scratch, numberLN, kObjectivePlainMax,
                     1, kObjectivePrefix);
}

uint64_t TargetManager::Population() const {
  return _gameState != nullptr ? _gameState->numStickmanKilled : 0;
}

// UpdateStatsTab comes last: it saves actualObjective, which the loop sets, and it may turn
// isFeverAvailable on, which the read from the store would otherwise overwrite.
void TargetManager::OnFirstFrame() {
  _gameState = GameState::Locate(gameObject().scene());

  const uint64_t population = Population();
  for (uint64_t threshold : listObjectives) {
    // A threshold equal to the population counts as reached. With 100, 500 and 2000 and a
    // population of 500, the next objective is 2000.
    if (threshold > population) {
      ConvertToLargeNumberObjective(threshold, objectiveText, actualObjectiveLN);
      actualObjective = threshold;
      break;
    }
  }
  isFeverAvailable =
      platform().hasStore() && ReadKey(platform().store(), save_keys::kFeverAvailable) != 0;
  UpdateStatsTab();
}

void TargetManager::UpdateStatsTab() {
  if (!platform().hasStore()) return;
  KeyValueStore& store = platform().store();
  numObjectivesAlreadyCompleted = ReadKey(store, save_keys::kNumObjectivesCompleted);
  const uint64_t population = Population();
  int32_t reached = 0;
  for (uint64_t threshold : listObjectives) {
    if (population >= threshold) ++reached;
  }
  ShowReachedMarkers(population);
  // Nothing new since the stored count, so the recap and the pending fever stay as they are.
  if (reached <= numObjectivesAlreadyCompleted) return;

  // A hand-edited count below zero counts as none done: the rows below stay inside the list.
  numFeverToGive = reached - std::max(numObjectivesAlreadyCompleted, 0);
  // One fever, however many objectives were passed.
  isFeverAvailable = true;
  const auto row = [this](int32_t index, TextLabel* threshold, TextLabel* caption) {
    const auto i = static_cast<std::size_t>(index);
    SetText(threshold, GroupedDigits(listObjectives[i]));
    if (i < listObjectivesText.size()) SetText(caption, listObjectivesText[i]);
  };
  if (numFeverToGive == 1) {
    row(reached - 1, humansCreatedRecapUI1, firstObjectiveUIText);
    Show(firstObjectiveUI);
  } else {
    // Two rows are available, so the latest two objectives are shown. With 1 stored and 4 reached,
    // three are new and the rows show indexes 2 and 3.
    row(reached - 2, humansCreatedRecapUI1, firstObjectiveUIText);
    row(reached - 1, humansCreatedRecapUI2, secondObjectiveUIText);
    Show(firstObjectiveUI);
    Show(secondObjectiveUI);
  }
  StoreLastObjectiveCount();
  // Bringing the stored count up to date keeps the same objectives from being presented again on
  // the next call.
  WriteKey(store, save_keys::kNumObjectivesCompleted, reached);
}

void TargetManager::StoreLastObjectiveCount() {
  if (platform().hasStore())
    SplitCount::Save(platform().store(), save_keys::kObjective, actualObjective);
}

void TargetManager::OnUpdate() {
  if (_gameState == nullptr || listObjectives.empty()) return;
  const uint64_t population = _gameState->numStickmanKilled;
  if (population >= listObjectives.back()) HideObjectiveLabel();

  // Moves on by at most one objective a frame, so a jump past three thresholds is worked off over
  // three frames, each with its own count and celebration.
  if (population >= actualObjective) {
    const auto it = std::find(listObjectives.begin(), listObjectives.end(), actualObjective);
    if (it != listObjectives.end()) {
      const auto k = static_cast<std::size_t>(it - listObjectives.begin());
      if (k + 1 < listObjectives.size()) {
        actualObjective = listObjectives[k + 1];
        ConvertToLargeNumberObjective(actualObjective, objectiveText, actualObjectiveLN);
        StoreLastObjectiveCount();
        if (platform().hasStore()) {
          KeyValueStore& store = platform().store();
          const int32_t done = ReadKey(store, save_keys::kNumObjectivesCompleted);
          // An edited count at the top of the range stays there.
          WriteKey(store, save_keys::kNumObjectivesCompleted,
                   done < std::numeric_limits<int32_t>::max() ? done + 1 : done);
        }
        // Outside play the progress is still recorded; just the celebration is left out.
        if (playing) CelebrateCompletion(k);
      } else {
        // The last objective: nothing left to aim at, nothing counted.
        HideObjectiveLabel();
      }
      ShowReachedMarkers(population);
    }
  }
  if (isFeverAvailable) Show(feverButton);
}

// k is the index of the objective just completed, not of the new one that actualObjective already
// holds.
void TargetManager::CelebrateCompletion(std::size_t k) {
  SetText(humansCreated, GroupedDigits(listObjectives[k]));
  if (k < listObjectivesText.size()) SetText(objectiveCompletedPlaying, listObjectivesText[k]);
  Show(feverButton);
  // Held as pending, so it is saved on the way out; during a fever the button is that fever's.
  if (!feverRunning) isFeverAvailable = true;
  Show(ObjectiveAchievedUI);
  platform().audio.Play(SoundCue::Reward);
  if (events != nullptr) events->objectiveReached.Raise();
}

void TargetManager::HideObjectiveLabel() {
  if (objectiveText != nullptr) objectiveText->gameObject().SetActive(false);
}

// Markers are switched on and never off here, and the shorter of the two lists sets how many are
// considered.
void TargetManager::ShowReachedMarkers(uint64_t population) {
  if (_gameState == nullptr) return;
  for (std::size_t i = 0; i < listObjectives.size() && i < listObjectivesAchieved.size(); ++i) {
    if (population >= listObjectives[i]) Show(listObjectivesAchieved[i]);
  }
}

// A fever already pending is asked for now, and the one just won takes its place as pending. The
// flag must be set last, because FeverButtonClicked clears it when objectives is this same object.
void TargetManager::OnFeverPrizeWon(TargetManager* objectives) {
  if (isFeverAvailable && objectives != nullptr) objectives->FeverButtonClicked();
  isFeverAvailable = true;
}

void TargetManager::FeverButtonClicked() {
  // Cleared before the event goes out, so a listener that makes a new fever available is not
  // overwritten.
  isFeverAvailable = false;
  if (events != nullptr) events->feverAsked.Raise();
}

void TargetManager::OnFocusChange(bool focus) {
  // Before the first frame the fields do not yet hold the stored values, and saving them would
  // replace the player's progress with defaults.
  if (!hasStarted() || !platform().hasStore()) return;
  if (!focus) {
    StoreLastObjectiveCount();
    // A phone may end a game in the background without quitting it: the pending fever is kept.
    WriteKey(platform().store(), save_keys::kFeverAvailable, isFeverAvailable ? 1 : 0);
  }
}

// Saves just the fever, since the objective is stored whenever it advances.
void TargetManager::OnQuit() {
  if (!hasStarted() || !platform().hasStore()) return;
  WriteKey(platform().store(), save_keys::kFeverAvailable, isFeverAvailable ? 1 : 0);
}

void TargetManager::Describe(Report& report) const {
  report.Field("listObjectives", static_cast<int64_t>(listObjectives.size()));
  report.Field("actualObjective", actualObjective);
  report.Field("playing", playing);
  report.Field("numObjectivesAlreadyCompleted", numObjectivesAlreadyCompleted);
  report.Field("numFeverToGive", numFeverToGive);
  report.Field("isFeverAvailable", isFeverAvailable);
  report.Label("objectiveText", objectiveText);
  report.Label("objectiveCompletedPlaying", objectiveCompletedPlaying);
  report.Label("humansCreatedRecapUI1", humansCreatedRecapUI1);
  report.Label("firstObjectiveUIText", firstObjectiveUIText);
  report.Label("humansCreatedRecapUI2", humansCreatedRecapUI2);
  report.Label("secondObjectiveUIText", secondObjectiveUIText);
  // objectiveText is reported a second time for whether it is shown, as it gets hidden after the
  // last objective.
  report.Active("objectiveText", ObjectOf(objectiveText));
  report.Active("firstObjectiveUI", firstObjectiveUI);
  report.Active("secondObjectiveUI", secondObjectiveUI);
}

}  // namespace pitfolk

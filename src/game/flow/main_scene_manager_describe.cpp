// The controller's fields, labels and screens for the headless report, by their names.
#include <string>

#include "game/flow/main_scene_manager.h"
#include "game/state/game_state.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

// Base fields come first, then the counts, the labels and the screens. Values come from two
// places: those read through `state` belong to the scene's GameState, the rest are this
// controller's own members. `state` is dereferenced unchecked, so it must be set before a report
// is asked for.
void MainSceneManager::Describe(Report& report) const {
  SceneContextManager::Describe(report);
  report.Field("fingerTouching", state->fingerTouching);
  report.Field("atLeastOneKilled", state->atLeastOneKilled);
  // Reports how many agents are on the field, not which ones.
  report.Field("listStickmanInGame", static_cast<int64_t>(state->listStickmanInGame.size()));
  report.Field("numStickmanKilled", state->numStickmanKilled);
  report.Field("numStickmanInstantiatedPerSec", state->numStickmanInstantiatedPerSec);
  report.Field("numStickmanOnScreen", numStickmanOnScreen);
  report.Field("productionBonusMultiplier", state->productionBonusMultiplier);
  report.Field("numStickmenVisibleInGame", numStickmenVisibleInGame);
  report.Field("stickmanKilledAfterReduction", stickmanKilledAfterReduction);
  report.Field("hoursBeforeReduction", hoursBeforeReduction);
  report.Field("currency", state->currency);
  report.Field("timeInSeconds", timeInSeconds);
  report.Field("numObjectivesCompleted", numObjectivesCompleted);
  report.Field("idUpdate", idUpdate);
  report.Field("hapticsActivated", state->hapticsActivated);
  report.Field("hasPausedTheGame", hasPausedTheGame);

  // The label and object pointers go to the report as they are, with no null check on this side.
  report.Label("stickmanCreated", stickmanCreated);
  report.Label("stickmanKilledText", state->stickmanKilledText);
  report.Label("numStickmanInstantiatedPerSecText", state->numStickmanInstantiatedPerSecText);
  report.Label("currencyText", state->currencyText);
  report.Label("humansCreated", humansCreated);

  report.Active("shopButton", shopButton);
  report.Active("fleeingAlertUI", fleeingAlertUI);
  // The index becomes part of the name, so the third entry appears as "listObjectivesAchieved[2]";
  // an empty list adds no entries.
  for (std::size_t i = 0; i < listObjectivesAchieved.size(); ++i) {
    report.Active("listObjectivesAchieved[" + std::to_string(i) + "]", listObjectivesAchieved[i]);
  }
}

}  // namespace pitfolk

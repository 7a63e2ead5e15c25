// Restore of the saved counts, offline catch-up and the first agents on the field.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/events/game_events.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/offline_catch_up.h"
#include "game/flow/ui_manager.h"
#include "game/state/current_scene.h"
#include "game/state/date_time_text.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
// %g drops trailing zeros, so the default window logs as "180" where std::to_string would give
// "180.000000". Its six significant digits fit easily in the buffer.
std::string FloatText(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  return buf;
}
}  // namespace

// Loads the counts over what `state` holds, then leaves by one of three ways: too early in the
// game, no usable absence, or offline credit. Each way calls RaiseRestored exactly once, after the
// counts are in place, so listeners find them restored.
void MainSceneManager::CheckInitialVars() {
  KeyValueStore& s = store();
  state->atLeastOneKilled = ReadKey(s, save_keys::kAtLeastOneKilled);
  state->numStickmanKilled = state->GetTotalAmountStickmanKilled();
  state->ConvertToLargeNumberPeople(state->numStickmanKilled, state->stickmanKilledText,
                                    state->numStickmanKilledLN);
  state->currency = state->GetTotalAmountCurrency();
  GameState::ConvertToLargeNumberCurrency(state->currency, state->currencyText, state->currencyLN);
  state->numStickmanInstantiatedPerSec = ReadKey(s, save_keys::kNumStickmanInstantiatedPerSec);
  if (state->numStickmanInstantiatedPerSecText != nullptr) {
    state->numStickmanInstantiatedPerSecText->text =
        std::to_string(state->numStickmanInstantiatedPerSec);
  }

  // With 499 killed the restore ends here and with 500 it goes on. The absence is not even
  // measured on this path, so the time fields keep their earlier values.
  if (state->atLeastOneKilled != 1 || state->numStickmanKilled < kProductionPhaseCount) {
    RaiseRestored(false, 0.0f);
    return;
  }
  if (!MeasureAbsence()) {
    // No absence to trust: the stored cooldowns come back as they were, never as free boosts.
    RaiseRestored(true, 0.0f);
    return;
  }

  // Hours to seconds: the default 0.05 gives 180 s at the full rate.
  const float window = hoursBeforeReduction * 60.0f * 60.0f;
  const float absence = timeInSeconds;
  // With 10 per second, the default factor 0.1 and 1000 s away: 180 s give 1800, the other 820 s
  // give 8200 * 0.1 = 820, and the total is 2620.
  const OfflineCatchUp c = OfflineCatchUp::Compute(state->numStickmanInstantiatedPerSec,
                                                   stickmanKilledAfterReduction, window, absence);
  // The two parts go to UpdateUI one after the other; c.total already contains both and serves the
  // recap alone.
  if (c.reduced) {
    state->UpdateUI(c.fullRateCredit);
    state->UpdateUI(c.reducedCredit);
    platform().log.Line("Time elapsed after reduction : " + std::to_string(c.reducedSeconds) +
                        " Maney gained : " + std::to_string(c.reducedCredit));
  } else {
    platform().log.Line("Time elapsed : " + std::to_string(c.fullRateSeconds) + " " +
                        FloatText(window));
    state->UpdateUI(c.fullRateCredit);
  }

  // Exactly 900 s still opens the recap. It shows an amount that has already gone through UpdateUI
  // above.
  if (absence >= kRecapSeconds) {
    GameState::ConvertToLargeNumberPeopleRecap(c.total, stickmanCreated, stickmanCreatedLN);
    if (recapAwayText != nullptr) recapAwayText->text = OfflineCatchUp::AwayText(absence);
    state->recapCredit = c.total;
    if (uiManager != nullptr && uiManager->RecapUI != nullptr) uiManager->RecapUI->SetActive(true);
  }

  // Raised last, so the listeners run after the offline credit has been applied.
  RaiseRestored(true, absence);
}

void MainSceneManager::RaiseRestored(bool cooldownsDue, float absence) {
  if (events != nullptr) events->gameRestored.Raise({cooldownsDue, absence});
}

// Both absence fields are zeroed before the first exit, so a failed measurement leaves no earlier
// absence behind. timeInSeconds is meaningful to the caller only when this returns true.
bool MainSceneManager::MeasureAbsence() {
  const double now = platform().clock.NowUnixSeconds();
  currentTimeAndDate = now;
  const std::string saved = ReadKey(store(), save_keys::kLastSavedTimeAndDate);
  const std::optional<int64_t> savedAt = DateTimeText::Parse(saved);
  timeDifference = std::chrono::duration<double>(0.0);
  timeInSeconds = 0.0f;
  if (!savedAt) {
    lastSavedTimeAndDate.reset();
    platform().log.Line(saved.empty() ? "No saved time of day: no offline production credited"
                                      : "Saved time of day '" + saved +
                                            "' is unreadable: no offline production credited");
    return false;
  }
  lastSavedTimeAndDate = static_cast<double>(*savedAt);
  const double seconds = now - static_cast<double>(*savedAt);
  // A clock set back since the save would give a negative absence. Zero seconds is still a valid
  // one.
  if (seconds < 0.0) {
    // Rounded up, so a clock 0.4 s behind is logged as 1 s rather than 0.
    platform().log.Line("The clock is " +
                        std::to_string(static_cast<int64_t>(std::ceil(-seconds))) +
                        " s behind the last save: no offline production credited");
    return false;
  }
  timeDifference = std::chrono::duration<double>(seconds);
  timeInSeconds = static_cast<float>(seconds);
  return true;
}

Routine MainSceneManager::CheckInitialStickmen() {
  co_await Wait(kFirstAgentsDelaySeconds);
  if (state->atLeastOneKilled == 1) {
    // The humans not yet counted come back on the field.
    const int64_t missing =
        int64_t{numStickmenVisibleInGame} -
        static_cast<int64_t>(std::min<uint64_t>(state->numStickmanKilled, kProductionPhaseCount));
    // With 100 visible and 30 killed, 70 come back; with 100 killed or more, none do.
    if (missing > 0) ActivateRightAmountOfStickmen(static_cast<int>(missing));
  } else if (state->atLeastOneKilled == 0) {
    // A new game puts out every idle agent, without the numStickmenVisibleInGame limit. The break
    // is needed because the pool may still have agents when none of them is idle, and the loop
    // would then never end.
    while (PoolHasAgents()) {
      if (!PlaceAgentFromPool()) break;
    }
    // Input waits behind the tutorial only where there is one: in the other scene (the one a won
    // game opens) the first hold would do nothing until a finger had been lifted once.
    if (ActiveSceneIsMain(platform()) && uiManager != nullptr && uiManager->TutoUI != nullptr) {
      // Set together with showing the tutorial: OnNextButtonTutoClicked sets the flag back to
      // true, but only while TutoUI is active.
      gameHasStarted = false;
      uiManager->TutoUI->SetActive(true);
    }
  }
}

// A zero or negative request places nothing. The result is below n when the pool runs out of idle
// agents first.
int MainSceneManager::ActivateRightAmountOfStickmen(int activeStickmen) {
  const int n = std::min(numStickmenVisibleInGame, activeStickmen);
  int placed = 0;
  // An empty pool ends the placing early instead of handing out nothing.
  while (placed < n && PlaceAgentFromPool()) ++placed;
  return placed;
}

}  // namespace pitfolk

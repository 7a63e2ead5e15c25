#include "game/cohorts/ab_test_manager.h"

#include "platform/log.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

void ABTestManager::OnCreate() {
  TarvikPlexa::SubscribeOnInitFinishedEvent([this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.lock()) InitCohort();
  });
}

void ABTestManager::InitCohort() {
  playerCohort = TarvikPlexa::GetPlayerCohort();
}

CohortName ABTestManager::GetPlayerCohort() {
  if (playerCohort.empty()) {
    playerCohort = TarvikPlexa::GetPlayerCohort();
    if (playerCohort.empty()) return CohortName::Control;
  }
  if (playerCohort != mappedText_) {
    mappedText_ = playerCohort;
    mappedCohort_ = CohortFromText(mappedText_);
    // A misspelt cohort would otherwise play the control group without a word.
    if (!IsCohortText(mappedText_)) {
      platform().log.Line(
          "Cohort text \"" + mappedText_ +
          "\" matches no cohort; playing Control. Known texts: " + KnownCohortTexts());
    }
  }
  return mappedCohort_;
}

void ABTestManager::Describe(Report& report) const {
  report.Field("playerCohort", playerCohort);
  // What the game plays as, without asking the services (a report must not change state).
  report.Field("playerCohortName", CohortNameText(CohortFromText(playerCohort)));
}

}  // namespace pitfolk

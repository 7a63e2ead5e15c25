#pragma once
// Turns the cohort text of the publisher services into a CohortName. One per play scene; the
// ads ask it for the cohort (AdManager::asks, connected where the scene is built), and the other
// features ask the ads.
#include <memory>
#include <string>

#include "game/state/cohort_features.h"
#include "game/state/cohort_name.h"
#include "platform/scene/component.h"

namespace pitfolk {

class ABTestManager : public Component {
 public:
  // The cohort text last obtained from the services; empty until then.
  std::string playerCohort;

  void OnCreate() override;
  void Describe(Report& report) const override;

  // Called when the services report they are ready.
  void InitCohort();
  // Asks the services again while no text has come; Control until one does. Called many times
  // a physics step, so the mapping is cached and redone only when the text changes.
  [[nodiscard]] CohortName GetPlayerCohort();
  // The switches of the current cohort.
  [[nodiscard]] const CohortFeatures& features() { return CohortFeatures::Of(GetPlayerCohort()); }

 private:
  std::string mappedText_;
  CohortName mappedCohort_ = CohortName::Control;
  // The services may answer after this component is gone (a scene load before init finishes).
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace pitfolk

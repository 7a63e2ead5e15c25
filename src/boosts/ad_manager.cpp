/*
 * Offers a rewarded video for a free upgrade and passes a watched one on to be paid. The answer
 * goes through RewardedAnswered, which pushes both interstitial timers back, and then to
 * freeUpgradeReward with the category held at that moment. On creation the cohort is looked up and
 * logged, as Control when there is no cohort source.
 */
#include "boosts/ad_manager.h"

#include "boosts/ab_test_manager.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

void AdManager::OnCreate() {
  _abTestManager = gameObject().scene().FindFirstComponent<ABTestManager>();
  const CohortName cohort =
      _abTestManager != nullptr ? _abTestManager->GetPlayerCohort() : CohortName::Control;
  platform().log.Line(std::string(CohortNameText(cohort)));
}

void AdManager::OnFreeUpgradeClicked() {
  TarvikPlexa::ShowRewardedVideo(
      [this, alive = std::weak_ptr<char>(alive_)](bool notSkipped) {
        // The weak pointer expires with this component, so an answer that comes later is dropped
        // before `this` is used.
        if (alive.lock()) OnRVFreeUpgradeCallback(notSkipped);
      },
      kFreeUpgradePlacement);
}

void AdManager::OnRVFreeUpgradeCallback(bool notSkipped) {
  if (!RewardedAnswered(notSkipped)) return;
  if (freeUpgradeReward) freeUpgradeReward(categoryFreeUpgrade);
}

bool AdManager::RewardedAnswered(bool notSkipped) {
  if (!notSkipped) {
    platform().log.Line("Ad skipped or unavailable");
    return false;
  }
  platform().log.Line("Ad watched");
  timeSinceStartedGame += kRewardedPushBackSeconds;
  timeLeftSinceLastAd += kRewardedPushBackSeconds;
  return true;
}

void AdManager::Describe(Report& report) const {
  report.Field("timeSinceStartedGame", timeSinceStartedGame);
  report.Field("timeLeftSinceLastAd", timeLeftSinceLastAd);
  report.Field("categoryFreeUpgrade", categoryFreeUpgrade);
}

}  // namespace pitfolk

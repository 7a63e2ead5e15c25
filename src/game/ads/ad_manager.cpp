/*
 * Paces interstitials and runs rewarded videos on request. OnCreate picks the countdown lengths by
 * cohort, and OnUpdate runs one of two countdowns: one before the first completed interstitial,
 * one between later ones. Rewarded requests go through AskRewarded to a callback, which uses
 * RewardedAnswered to decide whether to raise an event or hand over a free upgrade. A watched
 * rewarded video also delays both countdowns.
 */
#include "game/ads/ad_manager.h"

#include "game/events/game_events.h"
#include "game/state/cohort_features.h"
#include "game/state/cohort_name.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/store/key_value_store.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

void AdManager::OnCreate() {
  TarvikPlexa::ShowBanner(nullptr);
  const CohortName cohort = PlayerCohort();
  platform().log.Line(std::string(CohortNameText(cohort)));
  SetInterstitialTimes(cohort);
}

// Sets each countdown together with the value it restarts from. The standard cohorts return early
// and leave AdAlreadyWatched and canCountDown as they were.
void AdManager::SetInterstitialTimes(CohortName cohort) {
  if (!CohortFeatures::Of(cohort).sixtySecondInterstitials) {
    timeSinceStartedGame = initialTimeSinceStartedGame = kStandardInterstitialSeconds;
    timeLeftSinceLastAd = initialTimeSinceLastAd = kStandardInterstitialSeconds;
    return;
  }
  // The store is checked before it is read; without one the player counts as new.
  const bool returning =
      platform().hasStore() && ReadKey(platform().store(), save_keys::kAtLeastOneKilled) != 0;
  // From 0, the first update takes the countdown below zero and the next one shows the
  // interstitial.
  if (returning) {
    // A returning player gets an interstitial as soon as the pacing runs.
    timeSinceStartedGame = initialTimeSinceStartedGame = 0.0f;
  } else {
    // A new player skips the first countdown: pacing starts with the one between interstitials.
    initialTimeSinceStartedGame = timeSinceStartedGame;
    AdAlreadyWatched = true;
  }
  // A new player starts in the second countdown, which does not move while this is false.
  canCountDown = true;
  timeLeftSinceLastAd = initialTimeSinceLastAd = kFrequentInterstitialSeconds;
}

// Counts down on one update and shows on a later one: with 0.01 left and a step of 0.02, this
// update ends at -0.01 and the next asks for the interstitial.
void AdManager::OnUpdate() {
  // A pause freezes both countdowns at their current values.
  if (timerPaused) return;
  const float dt = platform().time.deltaTime;
  if (AdAlreadyWatched) {
    if (!canCountDown) return;
    if (timeLeftSinceLastAd >= 0.0f) {
      timeLeftSinceLastAd -= dt;
      return;
    }
    canCountDown = false;
    // Restarted before the interstitial is asked for, so the next interval does not depend on how
    // that request ends.
    timeLeftSinceLastAd = initialTimeSinceLastAd;
  } else {
    // Until an interstitial has completed, the first countdown repeats.
    if (timeSinceStartedGame >= 0.0f) {
      timeSinceStartedGame -= dt;
      return;
    }
    timeSinceStartedGame = initialTimeSinceStartedGame;
  }
  ShowInterstitialAd();
  // Also set after the first countdown, so the second can run once an interstitial completes.
  canCountDown = true;
}

void AdManager::ShowInterstitialAd() {
  TarvikPlexa::ShowInterstitial(
      [this, alive = std::weak_ptr<char>(alive_)] {
        if (alive.lock()) OnInterstitialCallback();
      },
      true, kInterstitialPlacement);
}

// Acts only while the countdown between interstitials is not armed, then arms it, so an immediate
// second call is ignored.
void AdManager::ShowEarlyInterstitial() {
  if (canCountDown) return;
  ShowInterstitialAd();
  canCountDown = true;
}

void AdManager::OnInterstitialCallback() {
  platform().log.Line("Interstitial successfully played.");
  // Switches OnUpdate to the countdown between interstitials.
  AdAlreadyWatched = true;
}

// Wraps the answer so that it is dropped once this manager is gone. Callers can therefore capture
// a plain this in their lambdas.
void AdManager::AskRewarded(const char* placement, std::function<void(bool)> answer) {
  TarvikPlexa::ShowRewardedVideo(
      [alive = std::weak_ptr<char>(alive_), answer = std::move(answer)](bool notSkipped) {
        if (alive.lock()) answer(notSkipped);
      },
      placement);
}

void AdManager::OnDoubleUpFeverButtonClicked() {
  AskRewarded(kDoubleUpFeverPlacement, [this](bool w) { OnRVFeverDoubleUpCallback(w); });
}

void AdManager::OnRVFeverDoubleUpCallback(bool notSkipped) {
  if (!RewardedAnswered(notSkipped)) return;
  if (events != nullptr) events->feverDoubleUpWatched.Raise();
}

CohortName AdManager::PlayerCohort() const {
  return asks.playerCohort();
}

// Only starts the matching video; if it is watched, the same BoostVideo value comes back through
// the boostVideoWatched event.
void AdManager::OnBoostVideoAsked(BoostVideo video) {
  switch (video) {
    case BoostVideo::SizeBoostSkip:
      OnSkipBoostCooldownClicked();
      return;
    case BoostVideo::MoveHoleSkip:
      OnMoveHoleCooldownClicked();
      return;
    case BoostVideo::MoveHoleTenfold:
      OnMultiplyMoveHoleEarningsClicked();
      return;
  }
}

// Extends both countdowns, so the delay holds whichever one is running: 5 seconds left put off by
// 30 becomes 35.
void AdManager::PutOffInterstitial(float seconds) {
  timeLeftSinceLastAd += seconds;
  timeSinceStartedGame += seconds;
}

void AdManager::OnFreeUpgradeClicked() {
  AskRewarded(kFreeUpgradePlacement, [this](bool w) { OnRVFreeUpgradeCallback(w); });
}

void AdManager::OnRVFreeUpgradeCallback(bool notSkipped) {
  // Runs for skipped videos too, and before any reward, so the asker learns that the request has
  // ended either way.
  if (freeUpgradeAnswered) freeUpgradeAnswered();
  if (!RewardedAnswered(notSkipped)) return;
  // Passes the category as it stands when the answer arrives, not a copy taken at the request.
  if (freeUpgradeReward) freeUpgradeReward(categoryFreeUpgrade);
}

void AdManager::OnRespinWheelClicked() {
  AskRewarded(kRespinWheelPlacement, [this](bool w) { OnRespinWheelCallback(w); });
}

void AdManager::OnRespinWheelCallback(bool notSkipped) {
  // A skipped or unavailable video ends here, with no event and no delay.
  if (!RewardedAnswered(notSkipped)) return;
  if (events != nullptr) events->wheelRespinWatched.Raise();
}

void AdManager::OnSkipBoostCooldownClicked() {
  AskRewarded(kSkipBoostCooldownPlacement, [this](bool w) { OnSkipBoostCooldownCallback(w); });
}

void AdManager::OnSkipBoostCooldownCallback(bool notSkipped) {
  if (!RewardedAnswered(notSkipped)) return;
  if (events != nullptr) events->boostVideoWatched.Raise({BoostVideo::SizeBoostSkip});
}

void AdManager::OnMoveHoleCooldownClicked() {
  AskRewarded(kMoveHoleCooldownPlacement, [this](bool w) { OnMoveHoleCooldownCallback(w); });
}

void AdManager::OnMoveHoleCooldownCallback(bool notSkipped) {
  if (!RewardedAnswered(notSkipped)) return;
  if (events != nullptr) events->boostVideoWatched.Raise({BoostVideo::MoveHoleSkip});
}

void AdManager::OnMultiplyMoveHoleEarningsClicked() {
  AskRewarded(kMultiplyMoveHoleEarningsPlacement,
              [this](bool w) { OnMultiplyMoveHoleEarningsClickedCallback(w); });
}

void AdManager::OnMultiplyMoveHoleEarningsClickedCallback(bool notSkipped) {
  if (!RewardedAnswered(notSkipped)) return;
  if (events != nullptr) events->boostVideoWatched.Raise({BoostVideo::MoveHoleTenfold});
}

// The shared gate for every rewarded callback. Call it once per answer, because each watched
// result adds the delay again.
bool AdManager::RewardedAnswered(bool notSkipped) {
  if (!notSkipped) {
    platform().log.Line("Ad skipped or unavailable");
    return false;
  }
  platform().log.Line("Ad watched");
  // Both countdowns are pushed back, so an interstitial does not closely follow a video the player
  // chose to watch.
  timeSinceStartedGame += kRewardedPushBackSeconds;
  timeLeftSinceLastAd += kRewardedPushBackSeconds;
  return true;
}

void AdManager::Describe(Report& report) const {
  report.Field("timeSinceStartedGame", timeSinceStartedGame);
  report.Field("timeLeftSinceLastAd", timeLeftSinceLastAd);
  report.Field("AdAlreadyWatched", AdAlreadyWatched);
  report.Field("canCountDown", canCountDown);
  report.Field("timerPaused", timerPaused);
  // Nothing here clears the category after an answer, so it shows the last one asked for, not a
  // pending video.
  report.Field("categoryFreeUpgrade", categoryFreeUpgrade);
}

}  // namespace pitfolk

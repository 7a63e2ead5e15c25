#pragma once
// The game's side of advertising in a play scene: the banner, the two interstitial countdowns run
// every frame, interstitials on early game events, and the rewarded offers with their rewards.
// The watched answers go out as events; the cohort comes from an ask scenes/ fills.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/state/cohort_name.h"
#include "platform/scene/component.h"

namespace pitfolk {

class GameEvents;
enum class BoostVideo : std::uint8_t;

class AdManager : public Component {
 public:
  static constexpr const char* kInterstitialPlacement = "Interstitial_Ad";
  static constexpr const char* kDoubleUpFeverPlacement = "DoubleUpFeverButtonRV";
  static constexpr const char* kFreeUpgradePlacement = "FreeUpgradeRV";
  static constexpr const char* kRespinWheelPlacement = "RespinWheelRV";
  static constexpr const char* kSkipBoostCooldownPlacement = "BoostCooldownSkip";
  static constexpr const char* kMoveHoleCooldownPlacement = "MoveHoleCooldownSkip";
  static constexpr const char* kMultiplyMoveHoleEarningsPlacement = "MultiplyMoveHoleEarnings";
  // Seconds to the first interstitial and between interstitials, by cohort family.
  static constexpr float kStandardInterstitialSeconds = 90.0f;
  static constexpr float kFrequentInterstitialSeconds = 60.0f;
  // A watched rewarded video pushes the next interstitial back by this much.
  static constexpr float kRewardedPushBackSeconds = 15.0f;

  // What it asks of the cohort source (game/cohorts/), connected where the scene is built, before
  // the creation step that reads it; left empty, the player is in Control.
  struct Asks {
    CohortAsk playerCohort;
  } asks;
  // Editor-set: the watched answers go out as events (FeverDoubleUpWatched, BoostVideoWatched).
  GameEvents* events = nullptr;
  // Countdown to the first interstitial of the scene, and between interstitials.
  float timeSinceStartedGame = kStandardInterstitialSeconds;
  float timeLeftSinceLastAd = kStandardInterstitialSeconds;

 private:
  float initialTimeSinceStartedGame = kStandardInterstitialSeconds;
  float initialTimeSinceLastAd = kStandardInterstitialSeconds;
  // An interstitial has completed: the countdown between interstitials is the one in use.
  bool AdAlreadyWatched = false;

 public:
  // The countdown between interstitials is armed; while it is not, early game events (shop
  // closed, objective reached, wheel result) show an interstitial at once.
  bool canCountDown = false;
  // Both countdowns stand still (during a fever).
  bool timerPaused = false;
  // Which upgrade the free-upgrade video pays ("CoupleSpeedUp", "LaboSpeedUp",
  // "FactorySpeedUp", "FingerSpeedUp"); set by the upgrade shop before it asks.
  std::string categoryFreeUpgrade;
  // Pays a watched free-upgrade video for a category. The upgrade shop installs it on its first
  // frame (the shop's flags and markers are its own); with none installed nothing is paid.
  std::function<void(const std::string& category)> freeUpgradeReward;
  // Told of every answer of the free-upgrade video, watched or not, before any reward.
  std::function<void()> freeUpgradeAnswered;

  void OnCreate() override;
  // Runs the countdowns and asks for an interstitial when the one in use has gone below zero.
  void OnUpdate() override;
  void Describe(Report& report) const override;

  // Asks the services for an interstitial; its completion comes to OnInterstitialCallback.
  void ShowInterstitialAd();
  void OnInterstitialCallback();
  // For an early game event (see canCountDown): the interstitial at once, which arms the
  // countdown; nothing once it is armed.
  void ShowEarlyInterstitial();

  // The fever double-up pop-up's yes button: a video that brings the fever button back.
  void OnDoubleUpFeverButtonClicked();
  void OnRVFeverDoubleUpCallback(bool notSkipped);

  // Shows the free-upgrade video; its answer comes to OnRVFreeUpgradeCallback.
  void OnFreeUpgradeClicked();
  void OnRVFreeUpgradeCallback(bool notSkipped);

  // The reward wheel's respin button: a watched video spins the wheel once more, with no
  // further respin offered.
  void OnRespinWheelClicked();
  void OnRespinWheelCallback(bool notSkipped);

  // The player's cohort, from the cohort source; Control without one.
  [[nodiscard]] CohortName PlayerCohort() const;
  // A boost's video (BoostVideoAsked): one of the three below.
  void OnBoostVideoAsked(BoostVideo video);
  // A free boost puts the next interstitial off (InterstitialPutOff).
  void PutOffInterstitial(float seconds);

  // The size-boost button during a cooldown: a watched video starts the next boost now.
  void OnSkipBoostCooldownClicked();
  void OnSkipBoostCooldownCallback(bool notSkipped);

  // The moving-hole button during a cooldown: a watched video puts the hole out now.
  void OnMoveHoleCooldownClicked();
  void OnMoveHoleCooldownCallback(bool notSkipped);

  // The moving hole's result: a watched video pays ten times the earnings.
  void OnMultiplyMoveHoleEarningsClicked();
  void OnMultiplyMoveHoleEarningsClickedCallback(bool notSkipped);

  [[nodiscard]] bool GetAdAlreadyWatched() const { return AdAlreadyWatched; }
  [[nodiscard]] float GetInitialTimeSinceStartedGame() const { return initialTimeSinceStartedGame; }
  [[nodiscard]] float GetInitialTimeSinceLastAd() const { return initialTimeSinceLastAd; }

 private:
  // The countdowns of the player's cohort, as a scene starts.
  void SetInterstitialTimes(CohortName cohort);
  // Asks for a rewarded video whose answer reaches `answer` only while this component lives.
  void AskRewarded(const char* placement, std::function<void(bool)> answer);
  // Logs the outcome of a rewarded video; true when its reward is due.
  bool RewardedAnswered(bool notSkipped);

  // The services answer after a frame or more; the scene may be gone by then.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace pitfolk

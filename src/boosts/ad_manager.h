#pragma once
// The game's side of advertising in a play scene. This part holds the cohort source and the
// free-upgrade rewarded offer; pacing of interstitials and the other offers build on it.
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/component.h"

namespace pitfolk {

class ABTestManager;

class AdManager : public Component {
 public:
  static constexpr const char* kFreeUpgradePlacement = "FreeUpgradeRV";
  // A watched rewarded video pushes the next interstitial back by this much.
  static constexpr float kRewardedPushBackSeconds = 15.0f;

  // The cohort source, looked up on creation.
  ABTestManager* _abTestManager = nullptr;
  // Countdown to the first interstitial of the scene, and between interstitials.
  float timeSinceStartedGame = 90.0f;
  float timeLeftSinceLastAd = 90.0f;
  // Which upgrade the free-upgrade video pays ("CoupleSpeedUp", "LaboSpeedUp",
  // "FactorySpeedUp", "FingerSpeedUp"); set by the upgrade shop before it asks.
  std::string categoryFreeUpgrade;
  // Pays a watched free-upgrade video for a category. The upgrade shop installs it on its first
  // frame (the shop's flags and markers are its own); with none installed nothing is paid.
  std::function<void(const std::string& category)> freeUpgradeReward;

  void OnCreate() override;
  void Describe(Report& report) const override;

  // Shows the free-upgrade video; its answer comes to OnRVFreeUpgradeCallback.
  void OnFreeUpgradeClicked();
  void OnRVFreeUpgradeCallback(bool notSkipped);

 private:
  // Logs the outcome of a rewarded video; true when its reward is due.
  bool RewardedAnswered(bool notSkipped);

  // The services answer after a frame or more; the scene may be gone by then.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace pitfolk

#pragma once
// The publisher services as the game sees them: a static facade over the implementation
// installed at start (the local one on desktop and headless runs). With nothing installed, the
// calls do nothing, except that a rewarded video still answers "not watched".
#include <functional>
#include <string>

#include "publisher_services/publisher_services_calls.h"

namespace pitfolk {

class TarvikPlexa {
 public:
  TarvikPlexa() = delete;

  static void SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished);
  // The A/B cohort's name; empty when the player has none.
  [[nodiscard]] static std::string GetPlayerCohort();
  static void OnGameStarted();
  static void OnGameFinished(bool levelComplete, double score,
                             const EventProperties* eventProperties,
                             const EventProperties* eventContextProperties);
  static void ShowBanner(std::function<void()> onBannerDisplayed);
  static void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                               const std::string& interstitialType);
  // onComplete(true) only when the video was watched to the end.
  static void ShowRewardedVideo(std::function<void(bool)> onComplete,
                                const std::string& rewardedType);
  static void HideCrossPromo();
  // Shows the "More games" badge again after HideCrossPromo.
  static void ShowCrossPromo();
  static void ShowGDPRSettings(std::function<void()> onSettingsClosed);

  // Chooses the implementation; replaces (and releases) the one before.
  static void Install(PublisherServicesCalls calls);
  // Releases it; call before the platform it was made for goes away.
  static void Uninstall();
  [[nodiscard]] static bool installed();
};

}  // namespace pitfolk

#pragma once
// What an implementation of the publisher services hands the facade: one function per operation
// the game calls, and the object that keeps them alive.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pitfolk {

// Extra key-value pairs of an analytics event; the game always passes none.
using EventProperties = std::map<std::string, std::string>;

struct PublisherServicesCalls {
  std::function<void(std::function<void()>)> subscribeOnInitFinishedEvent;
  std::function<std::string()> getPlayerCohort;
  std::function<void()> onGameStarted;
  std::function<void(bool levelComplete, double score, const EventProperties* eventProperties,
                     const EventProperties* eventContextProperties)>
      onGameFinished;
  std::function<void(std::function<void()>)> showBanner;
  std::function<void(std::function<void()>, bool ignoreConditions, const std::string& type)>
      showInterstitial;
  std::function<void(std::function<void(bool)>, const std::string& placement)> showRewardedVideo;
  std::function<void()> hideCrossPromo;
  std::function<void()> showCrossPromo;
  std::function<void(std::function<void()>)> showGDPRSettings;
  // Owns whatever the functions above point into.
  std::shared_ptr<void> owner;
};

}  // namespace pitfolk

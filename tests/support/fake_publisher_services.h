#pragma once
// Publisher services whose answers a test sets: the cohort text, when initialisation finishes,
// and whether rewarded videos are watched. Rewarded answers and interstitial completions wait
// until the test releases them, as a real ad would take its time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "publisher_services/tarvik_plexa.h"

namespace pitfolk::testing {

class FakePublisherServices {
 public:
  FakePublisherServices() {
    PublisherServicesCalls calls;
    calls.subscribeOnInitFinishedEvent = [this](std::function<void()> cb) {
      initSubscribers.push_back(std::move(cb));
    };
    calls.getPlayerCohort = [this] {
      ++cohortAsked;
      return cohort;
    };
    calls.showRewardedVideo = [this](std::function<void(bool)> cb, const std::string& placement) {
      placements.push_back(placement);
      pendingRewarded.push_back(std::move(cb));
    };
    calls.showInterstitial = [this](std::function<void()> cb, bool ignoreConditions,
                                    const std::string& type) {
      interstitials.push_back(type);
      interstitialsIgnoringConditions += ignoreConditions ? 1 : 0;
      pendingInterstitials.push_back(std::move(cb));
    };
    calls.owner = std::make_shared<int>(0);
    TarvikPlexa::Install(std::move(calls));
  }
  ~FakePublisherServices() { TarvikPlexa::Uninstall(); }
  FakePublisherServices(const FakePublisherServices&) = delete;
  FakePublisherServices& operator=(const FakePublisherServices&) = delete;

  void FinishInit() {
    auto subscribers = std::move(initSubscribers);
    initSubscribers.clear();
    for (auto& cb : subscribers) cb();
  }
  // Answers every rewarded request made so far.
  void AnswerRewarded(bool watched) {
    auto pending = std::move(pendingRewarded);
    pendingRewarded.clear();
    for (auto& cb : pending) cb(watched);
  }

  // Completes every interstitial requested so far.
  void CompleteInterstitials() {
    auto pending = std::move(pendingInterstitials);
    pendingInterstitials.clear();
    for (auto& cb : pending) {
      if (cb) cb();
    }
  }

  std::string cohort;
  int cohortAsked = 0;
  std::vector<std::function<void()>> initSubscribers;
  std::vector<std::string> placements;
  std::vector<std::function<void(bool)>> pendingRewarded;
  std::vector<std::string> interstitials;
  int interstitialsIgnoringConditions = 0;
  std::vector<std::function<void()>> pendingInterstitials;
};

}  // namespace pitfolk::testing

/*
 * Forwards the game's static calls to one process-wide set of functions, which Install replaces
 * and Uninstall empties. Each call first tests whether its function is set, so a partly filled set
 * works too. Callbacks are moved through to the implementation and never stored here.
 */
#include "publisher_services/tarvik_plexa.h"

#include <utility>

namespace pitfolk {

namespace {
// The facade is static by nature: the one implementation of the process.
PublisherServicesCalls& Current() {
  // Built empty on first use, so the facade can be called before anything is installed.
  static PublisherServicesCalls calls;
  return calls;
}
}  // namespace

void TarvikPlexa::Install(PublisherServicesCalls calls) {
  // Move the old one out first so its release cannot see a half-replaced facade.
  PublisherServicesCalls old = std::exchange(Current(), std::move(calls));
}

void TarvikPlexa::Uninstall() {
  // An empty set has no functions and no owner, so calls fall back to their defaults and a second
  // Uninstall changes nothing.
  Install(PublisherServicesCalls{});
}

bool TarvikPlexa::installed() {
  // The owner alone decides: a set installed without one counts as not installed, though its
  // functions would still run.
  return Current().owner != nullptr;
}

void TarvikPlexa::SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished) {
  // With nothing installed the subscription is dropped, not kept for a later Install.
  if (auto& f = Current().subscribeOnInitFinishedEvent) f(std::move(onInitFinished));
}

std::string TarvikPlexa::GetPlayerCohort() {
  if (auto& f = Current().getPlayerCohort) return f();
  return {};
}

void TarvikPlexa::OnGameStarted() {
  if (auto& f = Current().onGameStarted) f();
}

void TarvikPlexa::OnGameFinished(bool levelComplete, double score,
                                 const EventProperties* eventProperties,
                                 const EventProperties* eventContextProperties) {
  if (auto& f = Current().onGameFinished) {
    // The property pointers pass through unchanged, null included; the facade neither copies nor
    // owns the maps.
    f(levelComplete, score, eventProperties, eventContextProperties);
  }
}

void TarvikPlexa::ShowBanner(std::function<void()> onBannerDisplayed) {
  if (auto& f = Current().showBanner) f(std::move(onBannerDisplayed));
}

void TarvikPlexa::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                   const std::string& interstitialType) {
  // Without an implementation onComplete is not called, unlike the rewarded video's.
  if (auto& f = Current().showInterstitial)
    f(std::move(onComplete), ignoreConditions, interstitialType);
}

void TarvikPlexa::ShowRewardedVideo(std::function<void(bool)> onComplete,
                                    const std::string& rewardedType) {
  if (auto& f = Current().showRewardedVideo) {
    f(std::move(onComplete), rewardedType);
    // From here the implementation owes the answer; onComplete has been moved away and must not be
    // used below.
    return;
  }
  // Every rewarded request gets its answer, even with no services at all.
  if (onComplete) onComplete(false);
}

void TarvikPlexa::HideCrossPromo() {
  if (auto& f = Current().hideCrossPromo) f();
}

void TarvikPlexa::ShowCrossPromo() {
  if (auto& f = Current().showCrossPromo) f();
}

void TarvikPlexa::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
  if (auto& f = Current().showGDPRSettings) f(std::move(onSettingsClosed));
}

}  // namespace pitfolk

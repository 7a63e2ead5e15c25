#pragma once
// The publisher services without any vendor: initialisation finishes on the first frame, the
// cohort comes from the command line or a settings file in the data folder, analytics events
// go to events.jsonl there, and ads are short cards whose outcome a script can choose.
// Its files are its own: the game's store and its end-of-game wipe never touch them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher_services/publisher_services_calls.h"

namespace pitfolk {

class Platform;

class LocalPublisherServices : public std::enable_shared_from_this<LocalPublisherServices> {
 public:
  static constexpr const char* kEventsFileName = "events.jsonl";
  // {"cohort": "AB12SpecialGuy"}: the cohort a player keeps across games.
  static constexpr const char* kSettingsFileName = "publisher_services.json";

  enum class RewardedPolicy { Watch, Skip };
  enum class Card { None, Interstitial, RewardedVideo };

  struct Options {
    // Where events.jsonl and the settings file live; empty keeps no files.
    std::string dataDir;
    // From --cohort; wins over the settings file.
    std::optional<std::string> cohort;
  };

  // The platform must outlive every call made to the result.
  static std::shared_ptr<LocalPublisherServices> Create(Platform& platform, Options options);
  // The facade's functions, bound to this implementation and keeping it alive.
  [[nodiscard]] static PublisherServicesCalls CallsFor(std::shared_ptr<LocalPublisherServices> self);

  LocalPublisherServices(const LocalPublisherServices&) = delete;
  LocalPublisherServices& operator=(const LocalPublisherServices&) = delete;
  ~LocalPublisherServices();

  // The operations of the facade.
  void SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished);
  [[nodiscard]] std::string GetPlayerCohort() const { return cohort_; }
  void OnGameStarted();
  void OnGameFinished(bool levelComplete, double score, const EventProperties* eventProperties,
                      const EventProperties* eventContextProperties);
  void ShowBanner(std::function<void()> onBannerDisplayed);
  void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                        const std::string& interstitialType);
  void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType);
  void HideCrossPromo();
  void ShowGDPRSettings(std::function<void()> onSettingsClosed);

  // Headless and scripted runs: whether the next rewarded videos are watched to the end.
  void SetRewardedPolicy(RewardedPolicy policy) { rewardedPolicy_ = policy; }
  [[nodiscard]] RewardedPolicy rewardedPolicy() const { return rewardedPolicy_; }
  // The player closes the consent screen.
  void CloseConsentScreen();

  // State the window draws.
  [[nodiscard]] bool initFinished() const { return initFinished_; }
  [[nodiscard]] bool bannerShown() const { return bannerShown_; }
  [[nodiscard]] bool crossPromoShown() const { return crossPromoShown_; }
  [[nodiscard]] bool consentScreenShown() const { return consentScreenShown_; }
  [[nodiscard]] Card card() const { return card_; }
  [[nodiscard]] const std::string& cardPlacement() const { return cardPlacement_; }
  [[nodiscard]] int interstitialsShown() const { return interstitialsShown_; }
  [[nodiscard]] int rewardedAnswered() const { return rewardedAnswered_; }

  [[nodiscard]] const std::string& eventsPath() const { return eventsPath_; }

 private:
  LocalPublisherServices(Platform& platform, Options options);
  void LoadSettings();
  void FinishInit();
  // Runs fn on the next frame, unless this implementation has been released by then.
  void NextFrame(std::function<void()> fn);
  // One JSON line: {"time": ..., "event": NAME, FIELDS...}; FIELDS is a JSON object's text.
  void AppendEvent(const std::string& name, const std::string& fieldsJson);

  Platform& platform_;
  Options options_;
  std::string cohort_;
  std::string eventsPath_;
  std::vector<std::function<void()>> initSubscribers_;
  std::function<void()> onConsentClosed_;
  std::string cardPlacement_;
  RewardedPolicy rewardedPolicy_ = RewardedPolicy::Skip;
  Card card_ = Card::None;
  int interstitialsShown_ = 0;
  int rewardedAnswered_ = 0;
  bool initFinished_ = false;
  bool bannerShown_ = false;
  bool crossPromoShown_ = true;
  bool consentScreenShown_ = false;
  bool eventsFailureLogged_ = false;
};

}  // namespace pitfolk

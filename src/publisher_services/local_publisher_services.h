#pragma once
// The publisher services without any vendor: initialisation finishes on the first frame, the
// cohort comes from the command line or a settings file in the data folder, analytics events
// go to events.jsonl there, and ads are either answered on the next frame as a script chooses
// or shown as cards (PublisherOverlay draws them) that wait for the player.
// Its files are its own: the game's store and its end-of-game wipe never touch them.
#include <cstddef>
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
  static constexpr std::size_t kSettingsMaxBytes = 64 * 1024;

  // How ads are answered. Watch and Skip: on the next frame, every rewarded video watched or
  // not, every interstitial completed. Card: each ad opens a card that waits for the player.
  enum class RewardedPolicy { Watch, Skip, Card };
  enum class Card { None, Interstitial, RewardedVideo };
  // A card runs this long: the interstitial's countdown to its close button, the rewarded
  // video's length.
  static constexpr float kCardSeconds = 5.0f;

  struct Options {
    // Where events.jsonl and the settings file live; empty keeps no files.
    std::string dataDir;
    // From --cohort; wins over the settings file.
    std::optional<std::string> cohort;
    // How ads are answered until a script says otherwise.
    RewardedPolicy policy = RewardedPolicy::Skip;
  };

  // The platform must outlive every call made to the result.
  static std::shared_ptr<LocalPublisherServices> Create(Platform& platform, Options options);
  // The facade's functions, bound to this implementation and keeping it alive.
  [[nodiscard]] static PublisherServicesCalls CallsFor(
      std::shared_ptr<LocalPublisherServices> self);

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
  void ShowCrossPromo();
  // The badge's card of other games, opened by a tap on the badge.
  void OpenCrossPromo();
  void CloseCrossPromo();
  void ShowGDPRSettings(std::function<void()> onSettingsClosed);

  // Headless and scripted runs: whether the next rewarded videos are watched to the end.
  void SetRewardedPolicy(RewardedPolicy policy) { rewardedPolicy_ = policy; }
  [[nodiscard]] RewardedPolicy rewardedPolicy() const { return rewardedPolicy_; }
  // The player closes the consent screen.
  void CloseConsentScreen();
  // The consent screen's choices; each change is recorded as an event.
  void SetPersonalisedAds(bool allowed);
  void SetAnalytics(bool allowed);
  [[nodiscard]] bool personalisedAds() const { return personalisedAds_; }
  [[nodiscard]] bool analytics() const { return analytics_; }

  // An open card's clock (game time; the overlay advances it every frame).
  void AdvanceCard(float dt);
  // The player closes the open card: an interstitial only once its countdown is over; a
  // rewarded video at any time, watched only when it ran to its end. False when nothing closed.
  bool CloseCard();
  // A card is open and waits for the player (Card policy), not merely an ad in flight.
  [[nodiscard]] bool cardOnScreen() const { return card_ != Card::None && cardWaits_; }
  [[nodiscard]] float cardSeconds() const { return cardSeconds_; }
  [[nodiscard]] bool cardFinished() const { return cardSeconds_ >= kCardSeconds; }
  // What a rewarded placement pays, in the player's words (the services' placement setup).
  [[nodiscard]] static std::string RewardText(const std::string& placement);

  // State the window draws.
  [[nodiscard]] bool initFinished() const { return initFinished_; }
  [[nodiscard]] bool bannerShown() const { return bannerShown_; }
  [[nodiscard]] bool crossPromoShown() const { return crossPromoShown_; }
  [[nodiscard]] bool crossPromoOpen() const { return crossPromoOpen_; }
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

  void OpenCard(Card card, const std::string& placement);
  void EndCard();

  Platform& platform_;
  Options options_;
  std::string cohort_;
  std::string eventsPath_;
  std::vector<std::function<void()>> initSubscribers_;
  std::function<void()> onConsentClosed_;
  // The open card's answer, kept until the player closes it.
  std::function<void()> interstitialDone_;
  std::function<void(bool)> rewardedDone_;
  std::string cardPlacement_;
  float cardSeconds_ = 0.0f;
  // Interstitials asked for while a card was open: not shown, told once at its close.
  int refusedInterstitials_ = 0;
  bool cardWaits_ = false;
  bool personalisedAds_ = true;
  bool analytics_ = true;
  RewardedPolicy rewardedPolicy_ = RewardedPolicy::Skip;
  Card card_ = Card::None;
  int interstitialsShown_ = 0;
  int rewardedAnswered_ = 0;
  bool initFinished_ = false;
  bool bannerShown_ = false;
  bool crossPromoShown_ = true;
  bool crossPromoOpen_ = false;
  bool consentScreenShown_ = false;
  bool eventsFailureLogged_ = false;
};

}  // namespace pitfolk

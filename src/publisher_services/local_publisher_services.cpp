/*
 * Answers the game's ad, banner, cross-promo, consent and event calls locally and records them as
 * lines of JSON in a file under the data directory. The game calls it through the table of
 * functions that CallsFor builds. Interstitials and rewarded videos share one card state, so one
 * ad is open at a time: under the Card policy it stays until CloseCard, otherwise it ends on the
 * next frame. Answers due on a later frame go through NextFrame, which drops them if the services
 * are gone by then.
 */
#include "publisher_services/local_publisher_services.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/routine/routine.h"

namespace pitfolk {

namespace {

// Owned by no component, so scene loads do not stop it; it holds the services only weakly.
Routine RunNextFrame(std::weak_ptr<LocalPublisherServices> self, std::function<void()> fn) {
  // The arguments are taken by value because the coroutine outlives the call that made it. The
  // lock is held while fn runs, so a raw this captured in fn stays valid even if fn releases the
  // last other owner.
  co_await NextFrame();
  if (auto alive = self.lock()) fn();
}

std::string IsoTime(double unixSeconds) {
  const CivilTime t = Clock::ToCivil(unixSeconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

nlohmann::json PropertiesJson(const EventProperties* properties) {
  // Null gives JSON null and an empty set gives {}. OnGameFinished tests for null itself, so there
  // the key is left out altogether.
  if (properties == nullptr) return nullptr;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : *properties) j[key] = value;
  return j;
}

}  // namespace

std::shared_ptr<LocalPublisherServices> LocalPublisherServices::Create(Platform& platform,
                                                                       Options options) {
  // The shared pointer has to exist before NextFrame is called: weak_from_this is empty until one
  // owns the object, and the routine would then find nothing to lock. That is why FinishInit is
  // scheduled here and not in the constructor.
  std::shared_ptr<LocalPublisherServices> self(
      new LocalPublisherServices(platform, std::move(options)));
  // Initialisation is over on the first frame the game runs.
  self->NextFrame([raw = self.get()] { raw->FinishInit(); });
  return self;
}

LocalPublisherServices::LocalPublisherServices(Platform& platform, Options options)
    : platform_(platform), options_(std::move(options)), rewardedPolicy_(options_.policy) {
  // Without a data directory eventsPath_ stays empty, and AppendEvent then writes nothing.
  if (!options_.dataDir.empty()) eventsPath_ = options_.dataDir + "/" + kEventsFileName;
  LoadSettings();
}

LocalPublisherServices::~LocalPublisherServices() = default;

PublisherServicesCalls LocalPublisherServices::CallsFor(
    std::shared_ptr<LocalPublisherServices> self) {
  // The functions below hold this raw pointer, and only owner, filled last by moving self, keeps
  // the object alive. A function copied out of the table must therefore not be used after the last
  // owner is gone.
  LocalPublisherServices* s = self.get();
  PublisherServicesCalls calls;
  calls.subscribeOnInitFinishedEvent = [s](std::function<void()> cb) {
    s->SubscribeOnInitFinishedEvent(std::move(cb));
  };
  calls.getPlayerCohort = [s] { return s->GetPlayerCohort(); };
  calls.onGameStarted = [s] { s->OnGameStarted(); };
  calls.onGameFinished = [s](bool complete, double score, const EventProperties* props,
                             const EventProperties* context) {
    s->OnGameFinished(complete, score, props, context);
  };
  calls.showBanner = [s](std::function<void()> cb) { s->ShowBanner(std::move(cb)); };
  calls.showInterstitial = [s](std::function<void()> cb, bool ignore, const std::string& type) {
    s->ShowInterstitial(std::move(cb), ignore, type);
  };
  calls.showRewardedVideo = [s](std::function<void(bool)> cb, const std::string& placement) {
    s->ShowRewardedVideo(std::move(cb), placement);
  };
  calls.hideCrossPromo = [s] { s->HideCrossPromo(); };
  calls.showCrossPromo = [s] { s->ShowCrossPromo(); };
  calls.showGDPRSettings = [s](std::function<void()> cb) { s->ShowGDPRSettings(std::move(cb)); };
  calls.owner = std::move(self);
  return calls;
}

void LocalPublisherServices::LoadSettings() {
  // A cohort given in the options wins, even an empty one, and the settings file is then not read.
  if (options_.cohort) {
    cohort_ = *options_.cohort;
    return;
  }
  if (options_.dataDir.empty()) return;
  const std::string path = options_.dataDir + "/" + kSettingsFileName;
  std::string text;
  std::string why;
  const ReadOutcome read = ReadRegularFile(path, text, why, kSettingsMaxBytes);
  if (read == ReadOutcome::kMissing) return;  // no settings: no cohort
  if (read != ReadOutcome::kOk) {
    platform_.log.Line("Publisher services: " + path + " cannot be read (" + why +
                       "); skipped, playing without a cohort");
    return;
  }
  // With exceptions off, malformed text gives a discarded value. It is not an object, so it ends
  // at the same log line as JSON of the wrong shape.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_object() && j.contains("cohort") && j["cohort"].is_string()) {
    cohort_ = j["cohort"].get<std::string>();
    return;
  }
  platform_.log.Line("Publisher services: " + path +
                     " should be a JSON object with a text \"cohort\"; playing without a cohort");
}

void LocalPublisherServices::FinishInit() {
  // Set before the subscribers run: one that subscribes again from its callback is then answered
  // on the next frame, instead of joining a list that is not gone through again.
  initFinished_ = true;
  AppendEvent("init_finished", "{}");
  std::vector<std::function<void()>> subscribers;
  // Taken out of the member first, so the loop walks a list that no callback can change.
  subscribers.swap(initSubscribers_);
  for (auto& cb : subscribers) {
    if (cb) cb();
  }
}

void LocalPublisherServices::SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished) {
  if (!onInitFinished) return;
  if (initFinished_) {
    // Late subscribers hear it too, on the next frame, as they would from a running service.
    NextFrame(std::move(onInitFinished));
    return;
  }
  initSubscribers_.push_back(std::move(onInitFinished));
}

void LocalPublisherServices::OnGameStarted() {
  AppendEvent("game_started", "{}");
}

void LocalPublisherServices::OnGameFinished(bool levelComplete, double score,
                                            const EventProperties* eventProperties,
                                            const EventProperties* eventContextProperties) {
  nlohmann::json fields{{"levelComplete", levelComplete}, {"score", score}};
  if (eventProperties != nullptr) fields["eventProperties"] = PropertiesJson(eventProperties);
  if (eventContextProperties != nullptr) {
    fields["eventContextProperties"] = PropertiesJson(eventContextProperties);
  }
  AppendEvent("game_finished", fields.dump());
}

void LocalPublisherServices::ShowBanner(std::function<void()> onBannerDisplayed) {
  bannerShown_ = true;
  AppendEvent("banner_requested", "{}");
  // The banner counts as shown at once; only the callback waits a frame, so the caller has
  // returned before it is told.
  if (onBannerDisplayed) NextFrame(std::move(onBannerDisplayed));
}

void LocalPublisherServices::ShowInterstitial(std::function<void()> onComplete,
                                              bool ignoreConditions,
                                              const std::string& interstitialType) {
  if (cardOnScreen()) {
    // One ad at a time, as a network would: the request is dropped, not queued.
    ++refusedInterstitials_;
    // A dropped request gets no event of its own and its onComplete is not run. CloseCard adds the
    // count to the event of the ad it closes.
    return;
  }
  AppendEvent(
      "interstitial_requested",
      nlohmann::json{{"type", interstitialType}, {"ignoreConditions", ignoreConditions}}.dump());
  OpenCard(Card::Interstitial, interstitialType);
  // Under the Card policy the callback is kept until CloseCard; otherwise the ad lasts until the
  // next frame.
  if (cardWaits_) {
    interstitialDone_ = std::move(onComplete);
    return;
  }
  // The type is captured as a copy, since the reference may be dead by the next frame. The card is
  // ended and the event written before onComplete runs, so the callback can open another ad
  // without being refused, and the events stay in order.
  NextFrame([this, onComplete = std::move(onComplete), interstitialType] {
    EndCard();
    ++interstitialsShown_;
    AppendEvent("interstitial_shown", nlohmann::json{{"type", interstitialType}}.dump());
    if (onComplete) onComplete();
  });
}

void LocalPublisherServices::ShowRewardedVideo(std::function<void(bool)> onComplete,
                                               const std::string& rewardedType) {
  // Written before the check for an open ad, so a refused rewarded request also has its line,
  // followed by a rewarded_finished one with the reason. A refused interstitial leaves neither.
  AppendEvent("rewarded_requested", nlohmann::json{{"placement", rewardedType}}.dump());
  if (cardOnScreen()) {
    // Every rewarded request is answered: not watched, as no second ad can play now.
    NextFrame([this, onComplete = std::move(onComplete), rewardedType] {
      ++rewardedAnswered_;
      AppendEvent("rewarded_finished", nlohmann::json{{"placement", rewardedType},
                                                      {"watched", false},
                                                      {"reason", "another ad is open"}}
                                           .dump());
      if (onComplete) onComplete(false);
    });
    return;
  }
  OpenCard(Card::RewardedVideo, rewardedType);
  if (cardWaits_) {
    rewardedDone_ = std::move(onComplete);
    return;
  }
  NextFrame([this, onComplete = std::move(onComplete), rewardedType] {
    // Only Watch earns the reward here; any other policy answers false.
    const bool watched = rewardedPolicy_ == RewardedPolicy::Watch;
    EndCard();
    ++rewardedAnswered_;
    AppendEvent("rewarded_finished",
                nlohmann::json{{"placement", rewardedType}, {"watched", watched}}.dump());
    if (onComplete) onComplete(watched);
  });
}

void LocalPublisherServices::OpenCard(Card card, const std::string& placement) {
  card_ = card;
  cardPlacement_ = placement;
  cardSeconds_ = 0.0f;
  // Settled once as the ad opens. The callers read it right after this to choose between keeping
  // the callback and answering on the next frame.
  cardWaits_ = rewardedPolicy_ == RewardedPolicy::Card;
}

void LocalPublisherServices::EndCard() {
  card_ = Card::None;
  cardPlacement_.clear();
  cardSeconds_ = 0.0f;
  cardWaits_ = false;
}

void LocalPublisherServices::AdvanceCard(float dt) {
  // Time counts only while an ad is open, and both OpenCard and EndCard put it back to zero.
  if (cardOnScreen()) cardSeconds_ += dt;
}

// Closes the open ad and answers its caller at once, not a frame later. False means nothing was
// closed: no ad is open, or it is an interstitial that has not finished. A rewarded video can be
// closed early, but then its caller is told it was not watched.
bool LocalPublisherServices::CloseCard() {
  if (!cardOnScreen()) return false;
  // Copied because EndCard clears the member before the event is written.
  const std::string placement = cardPlacement_;
  if (card_ == Card::Interstitial) {
    if (!cardFinished()) return false;
    // The callback leaves the member and the card is ended before it runs, so it may open another
    // ad and store a new callback there. The explicit nullptr is needed because a moved-from
    // std::function is not guaranteed to be empty.
    auto done = std::move(interstitialDone_);
    interstitialDone_ = nullptr;
    EndCard();
    ++interstitialsShown_;
    nlohmann::json fields{{"type", placement}};
    // Present only when something was refused, then reset, so each closed ad reports just the
    // requests dropped since the last one closed.
    if (refusedInterstitials_ > 0) fields["refusedWhileOpen"] = refusedInterstitials_;
    refusedInterstitials_ = 0;
    AppendEvent("interstitial_shown", fields.dump());
    if (done) done();
    return true;
  }
  // Has to be read before EndCard resets the card's state.
  const bool watched = cardFinished();
  auto done = std::move(rewardedDone_);
  rewardedDone_ = nullptr;
  EndCard();
  ++rewardedAnswered_;
  nlohmann::json fields{{"placement", placement}, {"watched", watched}};
  if (refusedInterstitials_ > 0) fields["refusedWhileOpen"] = refusedInterstitials_;
  refusedInterstitials_ = 0;
  AppendEvent("rewarded_finished", fields.dump());
  if (done) done(watched);
  return true;
}

std::string LocalPublisherServices::RewardText(const std::string& placement) {
  struct Reward {
    const char* placement;
    const char* text;
  };
  static constexpr Reward kRewards[] = {
      {"DoubleUpFeverButtonRV", "One more fever"},
      {"FreeUpgradeRV", "A free upgrade"},
      {"BoostCooldownSkip", "The size boost now"},
      {"MoveHoleCooldownSkip", "The moving hole now"},
      {"MultiplyMoveHoleEarnings", "Ten times the hole's catch"},
      {"RespinWheelRV", "One more spin of the wheel"},
  };
  // The match is exact and case-sensitive; a placement not in the table gets the general text, so
  // the result is never empty.
  for (const Reward& r : kRewards) {
    if (placement == r.placement) return r.text;
  }
  return "A reward";
}

void LocalPublisherServices::SetPersonalisedAds(bool allowed) {
  personalisedAds_ = allowed;
  // Both consent values are written whichever one changed, so the latest such line alone tells the
  // whole choice. SetAnalytics does the same.
  AppendEvent(
      "consent_changed",
      nlohmann::json{{"personalisedAds", personalisedAds_}, {"analytics", analytics_}}.dump());
}

void LocalPublisherServices::SetAnalytics(bool allowed) {
  analytics_ = allowed;
  AppendEvent(
      "consent_changed",
      nlohmann::json{{"personalisedAds", personalisedAds_}, {"analytics", analytics_}}.dump());
}

void LocalPublisherServices::HideCrossPromo() {
  crossPromoShown_ = false;
  AppendEvent("cross_promo_hidden", "{}");
}

void LocalPublisherServices::ShowCrossPromo() {
  crossPromoShown_ = true;
  AppendEvent("cross_promo_shown", "{}");
}

void LocalPublisherServices::OpenCrossPromo() {
  // Kept apart from crossPromoShown_: opening or closing the promo does not change whether it is
  // on display.
  crossPromoOpen_ = true;
  AppendEvent("cross_promo_opened", "{}");
}

void LocalPublisherServices::CloseCrossPromo() {
  crossPromoOpen_ = false;
}

void LocalPublisherServices::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
  consentScreenShown_ = true;
  // Kept until CloseConsentScreen, which runs it directly and not on the next frame.
  onConsentClosed_ = std::move(onSettingsClosed);
  AppendEvent("consent_screen_opened", "{}");
}

void LocalPublisherServices::CloseConsentScreen() {
  // A second close does nothing, so the callback runs once for each opening.
  if (!consentScreenShown_) return;
  consentScreenShown_ = false;
  AppendEvent("consent_screen_closed", "{}");
  // Moved out and cleared before the call, so a callback that opens the screen again does not have
  // its new callback wiped.
  auto cb = std::move(onConsentClosed_);
  onConsentClosed_ = nullptr;
  if (cb) cb();
}

void LocalPublisherServices::NextFrame(std::function<void()> fn) {
  // fn runs later from the routines, never inside the caller's own call, so callers need not
  // expect to be answered before their request returns.
  Platform& p = platform_;
  p.routines.Start(nullptr, RunNextFrame(weak_from_this(), std::move(fn)), p.time.time,
                   p.time.frameCount);
}

void LocalPublisherServices::AppendEvent(const std::string& name, const std::string& fieldsJson) {
  if (eventsPath_.empty()) return;
  // The ordered type keeps time, event and gameSeconds at the front of each line. The added fields
  // follow in alphabetical order, as they come from a plain json object: for an interstitial
  // request, ignoreConditions and then type.
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = IsoTime(platform_.clock.NowUnixSeconds());
  line["event"] = name;
  // The game's own clock, to the millisecond, so pacing can be read off the file.
  line["gameSeconds"] = std::round(platform_.time.time * 1000.0) / 1000.0;
  // Text that does not parse to an object adds no fields, but the line is still written. A field
  // named like one of the first three would replace its value.
  const nlohmann::json fields = nlohmann::json::parse(fieldsJson, nullptr, false);
  if (fields.is_object()) {
    for (const auto& [key, value] : fields.items()) line[key] = value;
  }
  // The line is dumped without indentation and line breaks inside strings are escaped, so one
  // event takes exactly one line of the file.
  std::string why;
  // Rotated as the log is: a phone played every day must not fill up with events.
  const bool ok = AppendToPrivateFile(
      eventsPath_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
      Log::kRotateBytes, why);
  // Only the first failure is logged, so a lasting one does not flood the log; later events are
  // still tried.
  if (!ok && !eventsFailureLogged_) {
    eventsFailureLogged_ = true;
    platform_.log.Line("Publisher services: cannot write events to " + eventsPath_ + " (" + why +
                       ")");
  }
}

}  // namespace pitfolk

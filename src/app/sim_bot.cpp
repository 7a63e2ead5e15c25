#include "app/sim_bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/game_session.h"
#include "app/script_player.h"
#include "game/flow/main_scene_manager.h"
#include "game/objectives/target_manager.h"
#include "game/population/fleeing_schedule.h"
#include "game/state/game_state.h"
#include "large_number/large_number.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr double kDay = 86400.0;
// A fixed first start, so that runs repeat.
constexpr double kStartUnixSeconds = 1798761600.0;  // 2027-01-01T00:00:00Z
constexpr double kSampleEvery = 10.0;
// The finger re-aims at the agent nearest the pit every 3 s, holding it 2.9 s.
constexpr double kHoldEvery = 3.0;
constexpr const char* kHoldSeconds = "2.9";
constexpr double kShopEvery = 2.0;
constexpr int kLookEvery = 10;

struct Plan {
  int sessionsPerDay;
  double sessionSeconds;
};

// Time away earns almost as much as play (the catch-up's full-rate window comes with every
// return), so four short sessions a day progress nearly as fast as six longer ones, at half
// the cost of simulating them.
Plan PlanOf(SimStrategy s) {
  return s == SimStrategy::Idle || s == SimStrategy::Checkin ? Plan{3, 60.0} : Plan{4, 180.0};
}

bool Holds(SimStrategy s) {
  return s != SimStrategy::Idle && s != SimStrategy::Checkin;
}
bool Buys(SimStrategy s) {
  return s == SimStrategy::Greedy || s == SimStrategy::Ads || s == SimStrategy::Checkin;
}

// What can be bought, where it is shown and what its label says.
struct Offer {
  const char* kind;  // the purchase event's name
  const char* button;
  const char* price;
  const char* tab;
  const char* content;
  const char* freeMarker;  // shown while the next one is free for a video; may be null
};

constexpr Offer kOffers[] = {
    {"couple", "buyCoupleButton", "couplePriceText", "buildTab", "buildContent", nullptr},
    {"laboratory", "buyLaboratoryButton", "laboratoryPriceText", "buildTab", "buildContent",
     nullptr},
    {"factory", "buyFactoryButton", "factoryPriceText", "buildTab", "buildContent", nullptr},
    {"couple speed-up", "productivityCoupleButton", "productivityCouplePriceText", "speedUpTab",
     "speedUpContent", "FreePurchaseUpgradeCouple"},
    {"laboratory speed-up", "productivityLaboratoryButton", "productivityLaboratoryPriceText",
     "speedUpTab", "speedUpContent", "FreePurchaseUpgradeLaboratory"},
    {"factory speed-up", "productivityFactoryButton", "productivityFactoryPriceText", "speedUpTab",
     "speedUpContent", "FreePurchaseUpgradeFactory"},
    {"finger speed-up", "productivityFingerButton", "productivityFingerPriceText", "speedUpTab",
     "speedUpContent", "FreePurchaseUpgradeFinger"},
    {"auto jump", "AutoJumpButton", "autoJumpText", "speedUpTab", "speedUpContent", nullptr},
};

// Screens that wait for a press, closed the way a player who wants to go on playing does.
constexpr const char* kCloseButtons[] = {
    "TutoNextButton",     "RecapCloseButton",       "ObjectiveAchievedCloseButton",
    "noThanksButton",     "continueButton",         "WheelNoThanksButton",
    "noThanksMovingHole", "x10MoveHoleCloseButton", "statsButton",
};
// Rewarded videos on offer.
constexpr const char* kVideoButtons[] = {"YesButtonDoubleUpFever", "respinButton",
                                         "x10MoveHoleButton"};

class Bot {
 public:
  Bot(SimStrategy strategy, CohortName cohort, std::uint64_t seed, const SimOptions& options)
      : strategy_(strategy), cohort_(cohort), seed_(seed), options_(options) {}

  SimResult Run() {
    SimResult result;
    result.strategy = strategy_;
    result.cohort = cohort_;
    result.seed = seed_;
    result.variant = options_.Variant();
    result.stop = SimStop::Error;
    const auto wallStart = std::chrono::steady_clock::now();
    std::string error;
    if (!Open(error)) {
      result.error = error;
      return result;
    }
    const Plan plan = PlanOf(strategy_);
    const double away = kDay / plan.sessionsPerDay - plan.sessionSeconds;
    const double end = options_.hours * 3600.0;
    // Until the game has a controller it is still starting (preload scene, services).
    for (int i = 0; i < 600 && Manager() == nullptr; ++i) Frame();
    if (Manager() == nullptr) {
      result.error = "the play scene did not open";
      return result;
    }
    ReadObjectives();
    if (strategy_ == SimStrategy::Ads) Act("ads", {"watch"});
    bool stalled = false;
    while (!done_ && gameSeconds_ < end) {
      Play(std::min(plan.sessionSeconds, end - gameSeconds_));
      if (done_ || gameSeconds_ >= end) break;
      // Checked as the player puts the phone away: the day's chances are behind it.
      if ((stalled = Stalled())) break;
      Away(std::min(away, end - gameSeconds_));
    }
    Sample();
    CollectVideos();
    result.samples = std::move(samples_);
    result.milestones = std::move(milestones_);
    result.events = std::move(events_);
    result.goalReached = done_;
    result.stop = done_ ? SimStop::Goal : stalled ? SimStop::Stalled : SimStop::Hours;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
  }

  ~Bot() {
    // The order matters: the player holds references into the session's platform and loop, so it
    // goes first, and the session is closed before the folder it was given is deleted.
    player_.reset();
    session_.reset();
    if (!dataDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dataDir_, ec);
    }
  }
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

 private:
  bool Open(std::string& error) {
    std::error_code ec;
    const auto base = options_.dataRoot.empty() ? std::filesystem::temp_directory_path(ec)
                                                : std::filesystem::path(options_.dataRoot);
    if (ec) {
      error = "no folder for temporary files";
      return false;
    }
    for (int attempt = 0; attempt < 100 && dataDir_.empty(); ++attempt) {
      const auto dir =
          base / ("pitfolk-sim-" + std::to_string(::getpid()) + "-" + SimStrategyName(strategy_) +
                  "-" + std::to_string(seed_) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(dir, ec)) dataDir_ = dir.string();
    }
    if (dataDir_.empty()) {
      error = "cannot make a data folder under " + base.string();
      return false;
    }
    AppOptions app;
    app.headless = true;
    app.dataDir = dataDir_;
    app.seed = seed_;
    app.cohort = SimCohortText(cohort_);
    app.sceneOverrides = options_.sets;
    app.nowUnixSeconds = kStartUnixSeconds;
    app.frameTime = kFrame;
    session_ = std::make_unique<GameSession>();
    if (!session_->Open(app, error)) return false;
    player_ = std::make_unique<ScriptPlayer>(session_->platform(), session_->loop(),
                                             std::vector<ScriptAction>{});
    return true;
  }

  Platform& P() { return session_->platform(); }
  MainSceneManager* Manager() { return P().scenes.FindFirstComponent<MainSceneManager>(); }
  bool FleeingOn() {
    const FleeingSchedule* f = P().scenes.FindFirstComponent<FleeingSchedule>();
    return f != nullptr && f->GetIsFleeingStickmanActivated();
  }

  // Stamps the action with the current game time, which Perform passes on as the moment it runs. A
  // gesture started here therefore measures its length from now.
  void Act(const std::string& action, std::vector<std::string> args = {}) {
    ScriptAction a;
    a.at = P().time.time;
    a.action = action;
    a.args = std::move(args);
    player_->Perform(a);
  }

  // An active, pressable button of that name that a finger can reach: one under a panel or
  // an ad is not pressable until what covers it is closed.
  Button* Pressable(const char* name) {
    GameObject* o = P().scenes.Find(name);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    if (b == nullptr || !b->interactable) return nullptr;
    return UILayout::Covered(P().scenes, *b, P().screen) ? nullptr : b;
  }
  bool Press(const char* name) {
    if (Pressable(name) == nullptr) return false;
    Act("press", {name});
    return true;
  }
  bool Shown(const char* name) { return P().scenes.Find(name) != nullptr; }

  // Gestures are moved before the frame runs, so the game sees the finger's new position in that
  // same frame. Game time advances on every call, play time just while the game is open, and the
  // counters are read last so that they show this frame's result.
  void Frame() {
    player_->BeforeFrame(P().time.time);
    session_->loop().RunFrame(kFrame);
    gameSeconds_ += kFrame;
    if (open_) playSeconds_ += kFrame;
    Observe();
  }

  void Observe() {
    MainSceneManager* m = Manager();
    if (m == nullptr) return;
    population_ = m->state->numStickmanKilled;
    currency_ = m->state->currency;
    rate_ = m->state->numStickmanInstantiatedPerSec;
    for (SimMilestone& s : milestones_) {
      if (s.reached || population_ < s.population) continue;
      s.reached = true;
      s.gameSeconds = gameSeconds_;
      s.playSeconds = playSeconds_;
    }
    if (population_ >= options_.until) done_ = true;
    if (gameSeconds_ >= nextSample_) Sample();
  }

  // Moves the next regular sample ten seconds on from here, so an extra sample at the end of a
  // session also restarts the interval.
  void Sample() {
    samples_.push_back(
        SimSample{gameSeconds_, playSeconds_, population_, currency_, rate_, purchases_});
    nextSample_ = gameSeconds_ + kSampleEvery;
  }

  // Builds the milestone list without duplicates: a population that is added twice keeps one
  // entry, which counts as an objective if either source called it one. A scene objective of
  // 1000000 thus stays an objective when the round mark is added after it.
  void ReadObjectives() {
    auto add = [&](std::uint64_t population, bool objective) {
      for (SimMilestone& s : milestones_) {
        if (s.population != population) continue;
        s.objective = s.objective || objective;
        return;
      }
      SimMilestone s;
      s.population = population;
      s.objective = objective;
      milestones_.push_back(s);
    };
    if (const TargetManager* t = P().scenes.FindFirstComponent<TargetManager>()) {
      for (std::uint64_t o : t->listObjectives) add(o, true);
    }
    // A thousand, a million and a billion, which balancing talks in, and the goal asked for.
    for (std::uint64_t mark : {1000ULL, 1000000ULL, 1000000000ULL}) {
      if (mark < options_.until) add(mark, false);
    }
    // The largest value stands for a run limited by hours alone, which has no goal to list.
    if (options_.until != UINT64_MAX) add(options_.until, true);
    std::sort(
        milestones_.begin(), milestones_.end(),
        [](const SimMilestone& a, const SimMilestone& b) { return a.population < b.population; });
    // The frames before this had no milestones to stamp, so the present population is checked
    // against the new list at once.
    Observe();
  }

  void Play(double seconds) {
    open_ = true;
    const double stop = gameSeconds_ + seconds;
    double nextHold = gameSeconds_;
    double nextShop = gameSeconds_ + kShopEvery;
    const bool holds = Holds(strategy_);
    const bool buys = Buys(strategy_);
    int frame = 0;
    while (!done_ && gameSeconds_ < stop) {
      // One press at a time, screens in the way first. A player looks about three times a
      // second, or every frame while in the shop.
      const bool look = shopping_ || frame++ % kLookEvery == 0;
      bool pressed = look && ClearScreens();
      if (look && !pressed && buys) pressed = UseBoosts();
      if (!pressed && buys && (shopping_ || gameSeconds_ >= nextShop)) {
        pressed = Shop();
        if (!shopping_) nextShop = gameSeconds_ + kShopEvery;
      }
      if (holds && gameSeconds_ >= nextHold) {
        // Fails harmlessly while no agent stands on the field.
        Act("hold-agent", {kHoldSeconds});
        nextHold = gameSeconds_ + kHoldEvery;
      }
      Frame();
    }
    if (shopping_) {
      Press("ShopCloseButton");
      shopping_ = false;
      Frame();
    }
    Sample();
  }

  // The phone closes the game and opens it again later.
  void Away(double seconds) {
    Act("up");
    Act("focus", {"lost"});
    Frame();
    CollectVideos();
    open_ = false;
    P().clock.Shift(seconds);
    gameSeconds_ += seconds;
    Sample();
    Act("focus", {"gained"});
    open_ = true;
    Frame();
  }

  // Nothing this player does can change the game any more: no production, nothing it would buy
  // is affordable, nothing on the field it would send in, no boost or video it would take.
  bool Stalled() {
    MainSceneManager* m = Manager();
    if (m == nullptr || m->state->numStickmanInstantiatedPerSec > 0) return false;
    if (Holds(strategy_) && (!m->state->listStickmanInGame.empty() || FleeingOn())) {
      return false;
    }
    // Below 500 a return puts back the humans not yet counted (the first-500 phase).
    if (Holds(strategy_) && m->state->numStickmanKilled < 500 &&
        static_cast<std::uint64_t>(std::max(0, m->numStickmenVisibleInGame)) >
            m->state->numStickmanKilled) {
      return false;
    }
    if (Buys(strategy_) && (Cheapest() != nullptr || Pressable("feverButton") != nullptr ||
                            Pressable("sizeBoostButton") != nullptr)) {
      return false;
    }
    if (strategy_ == SimStrategy::Ads) {
      for (const char* b : kVideoButtons) {
        if (Pressable(b) != nullptr) return false;
      }
    }
    return true;
  }

  // Rewarded videos watched to the end, from the publisher services' event file, placed on
  // the game's time line: within one opening the engine's clock and ours differ by a constant.
  void CollectVideos() {
    std::ifstream in(dataDir_ + "/events.jsonl", std::ios::binary);
    if (!in) return;
    in.seekg(eventsRead_);
    const double gameOffset = gameSeconds_ - P().time.time;
    const double playOffset = playSeconds_ - P().time.time;
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written
      eventsRead_ += static_cast<std::streamoff>(line.size() + 1);
      if (line.find("rewarded_finished") == std::string::npos) continue;
      const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
      if (!e.is_object() || e.value("event", "") != "rewarded_finished" ||
          !e.value("watched", false)) {
        continue;
      }
      const double at = e.value("gameSeconds", 0.0);
      events_.push_back(SimEvent{SimEvent::Kind::Video, at + gameOffset, at + playOffset,
                                 e.value("placement", "")});
    }
  }

  bool ClearScreens() {
    // Videos come before the closing buttons, since the next loop could press a refusal on the
    // same screen and lose the offer.
    if (strategy_ == SimStrategy::Ads) {
      for (const char* b : kVideoButtons) {
        if (Press(b)) return true;
      }
    }
    for (const char* b : kCloseButtons) {
      if (Press(b)) return true;
    }
    return false;
  }

  bool UseBoosts() {
    // The fever when an objective left one, the size boost whenever it is ready.
    return Press("feverButton") || Press("sizeBoostButton");
  }

  // The offer to buy now: the cheapest one that can be pressed (a free one first for a
  // player who watches videos); none when nothing is affordable.
  const Offer* Cheapest() {
    const Offer* best = nullptr;
    double bestPrice = std::numeric_limits<double>::infinity();
    for (const Offer& o : kOffers) {
      // The lookup and the check of the button's own active flag also cover offers in a closed
      // shop or on another tab, so prices can be compared before anything is opened.
      GameObject* buttonObject = P().scenes.Find(o.button, true);
      Button* button = buttonObject != nullptr ? buttonObject->GetComponent<Button>() : nullptr;
      if (button == nullptr || !buttonObject->activeSelf()) continue;
      double price = std::numeric_limits<double>::infinity();
      GameObject* marker = o.freeMarker != nullptr ? P().scenes.Find(o.freeMarker, true) : nullptr;
      if (marker != nullptr && marker->activeSelf()) {
        // Free for a video: only a player who watches them takes it.
        if (strategy_ != SimStrategy::Ads) continue;
        price = 0.0;
      } else {
        if (!button->interactable) continue;
        GameObject* label = P().scenes.Find(o.price, true);
        const TextLabel* text = label != nullptr ? label->GetComponent<TextLabel>() : nullptr;
        if (text == nullptr || !ParseShownAmount(text->text, price)) continue;
      }
      // The strict comparison keeps the earlier table entry on equal prices. With labels of "950"
      // and "1.50K" the amounts are 950 and 1500, so the first is chosen; a free offer enters as 0
      // and beats any positive price.
      if (price < bestPrice) {
        bestPrice = price;
        best = &o;
      }
    }
    return best;
  }

  bool Shop() {
    const Offer* offer = Cheapest();
    if (offer == nullptr) {
      shopping_ = false;
      return Press("ShopCloseButton");
    }
    if (!Shown("ShopUI")) {
      shopping_ = Press("shopButton");
      return shopping_;
    }
    shopping_ = true;
    if (!Shown(offer->content)) return Press(offer->tab);
    if (!Press(offer->button)) return false;
    ++purchases_;
    events_.push_back(SimEvent{SimEvent::Kind::Purchase, gameSeconds_, playSeconds_, offer->kind});
    return true;
  }

  SimStrategy strategy_;
  CohortName cohort_;
  std::uint64_t seed_;
  const SimOptions& options_;
  std::vector<SimEvent> events_;
  std::streamoff eventsRead_ = 0;
  std::string dataDir_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<ScriptPlayer> player_;
  std::vector<SimSample> samples_;
  std::vector<SimMilestone> milestones_;
  double gameSeconds_ = 0.0;
  double playSeconds_ = 0.0;
  double nextSample_ = 0.0;
  std::uint64_t population_ = 0;
  std::uint64_t currency_ = 0;
  std::int32_t rate_ = 0;
  int purchases_ = 0;
  bool open_ = true;
  bool shopping_ = false;
  bool done_ = false;
};

}  // namespace

// Reads digits with optional group commas and one decimal point, then an optional suffix. "12,345"
// gives 12345, and "1.50K" gives 1.5 times 1000, which is 1500. A comma after the point ends the
// number and is then taken as part of the suffix. `amount` is written only on success.
bool ParseShownAmount(const std::string& text, double& amount) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  double whole = 0.0;
  double fraction = 0.0;
  double scale = 1.0;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        scale /= 10.0;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10.0 + (c - '0');
      }
    } else if (c == ',' && !point) {
      continue;  // digit groups
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view suffix(text);
  suffix = suffix.substr(i);
  while (!suffix.empty() && suffix.back() == ' ') suffix.remove_suffix(1);
  double magnitude = 1.0;
  if (!suffix.empty()) {
    bool known = false;
    // Each suffix stands for a further factor of 1000, so the magnitude grows in step with the
    // index until the name matches exactly. An unknown suffix makes the text no amount.
    for (int k = 1; k < LargeNumber::MAX_SEGMENTS && !known; ++k) {
      magnitude *= 1000.0;
      known = LargeNumber::SuffixName(k) == suffix;
    }
    if (!known) return false;
  }
  amount = (whole + fraction) * magnitude;
  return true;
}

SimResult RunSimulatedPlayer(SimStrategy strategy, CohortName cohort, std::uint64_t seed,
                             const SimOptions& options) {
  Bot bot(strategy, cohort, seed, options);
  return bot.Run();
}

SimResult RunSimulatedPlayer(SimStrategy strategy, const SimOptions& options) {
  return RunSimulatedPlayer(strategy,
                            options.cohorts.empty() ? CohortName::Control : options.cohorts.front(),
                            options.seed, options);
}

const char* SimStopName(SimStop stop) {
  switch (stop) {
    case SimStop::Goal:
      return "goal";
    case SimStop::Hours:
      return "hours";
    case SimStop::Stalled:
      return "stalled";
    case SimStop::Error:
      return "error";
  }
  return "error";
}

bool SimStopFromName(const std::string& name, SimStop& stop) {
  for (SimStop s : {SimStop::Goal, SimStop::Hours, SimStop::Stalled, SimStop::Error}) {
    if (name == SimStopName(s)) {
      stop = s;
      return true;
    }
  }
  return false;
}

}  // namespace pitfolk

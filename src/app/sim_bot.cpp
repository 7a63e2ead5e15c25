#include "app/sim_bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include <unistd.h>

#include "app/game_session.h"
#include "app/script_player.h"
#include "game/flow/main_scene_manager.h"
#include "game/objectives/target_manager.h"
#include "large_number/large_number.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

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
  return s == SimStrategy::Idle ? Plan{3, 60.0} : Plan{4, 180.0};
}

// What can be bought, where it is shown and what its label says.
struct Offer {
  const char* button;
  const char* price;
  const char* tab;
  const char* content;
  const char* freeMarker;  // shown while the next one is free for a video; may be null
};

constexpr Offer kOffers[] = {
    {"buyCoupleButton", "couplePriceText", "buildTab", "buildContent", nullptr},
    {"buyLaboratoryButton", "laboratoryPriceText", "buildTab", "buildContent", nullptr},
    {"buyFactoryButton", "factoryPriceText", "buildTab", "buildContent", nullptr},
    {"productivityCoupleButton", "productivityCouplePriceText", "speedUpTab", "speedUpContent",
     "FreePurchaseUpgradeCouple"},
    {"productivityLaboratoryButton", "productivityLaboratoryPriceText", "speedUpTab",
     "speedUpContent", "FreePurchaseUpgradeLaboratory"},
    {"productivityFactoryButton", "productivityFactoryPriceText", "speedUpTab", "speedUpContent",
     "FreePurchaseUpgradeFactory"},
    {"productivityFingerButton", "productivityFingerPriceText", "speedUpTab", "speedUpContent",
     "FreePurchaseUpgradeFinger"},
    {"AutoJumpButton", "autoJumpText", "speedUpTab", "speedUpContent", nullptr},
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
  Bot(SimStrategy strategy, const SimOptions& options) : strategy_(strategy), options_(options) {}

  SimResult Run() {
    SimResult result;
    result.strategy = strategy_;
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
    while (!done_ && gameSeconds_ < end) {
      Play(std::min(plan.sessionSeconds, end - gameSeconds_));
      if (done_ || gameSeconds_ >= end) break;
      Away(std::min(away, end - gameSeconds_));
    }
    Sample();
    result.samples = std::move(samples_);
    result.milestones = std::move(milestones_);
    result.goalReached = done_;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
  }

  ~Bot() {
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
      const auto dir = base / ("pitfolk-sim-" + std::to_string(::getpid()) + "-" +
                               SimStrategyName(strategy_) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(dir, ec)) dataDir_ = dir.string();
    }
    if (dataDir_.empty()) {
      error = "cannot make a data folder under " + base.string();
      return false;
    }
    AppOptions app;
    app.headless = true;
    app.dataDir = dataDir_;
    app.seed = options_.seed;
    app.cohort = options_.cohort;
    app.nowUnixSeconds = kStartUnixSeconds;
    app.frameTime = kFrame;
    session_ = std::make_unique<GameSession>();
    if (!session_->Open(app, error)) return false;
    session_->log().SetEchoToStderr(false);
    player_ = std::make_unique<ScriptPlayer>(session_->platform(), session_->loop(),
                                             std::vector<ScriptAction>{});
    return true;
  }

  Platform& P() { return session_->platform(); }
  MainSceneManager* Manager() { return P().scenes.FindFirstComponent<MainSceneManager>(); }

  void Act(const std::string& action, std::vector<std::string> args = {}) {
    ScriptAction a;
    a.at = P().time.time;
    a.action = action;
    a.args = std::move(args);
    player_->Perform(a);
  }

  // An active, pressable button of that name.
  Button* Pressable(const char* name) {
    GameObject* o = P().scenes.Find(name);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    return b != nullptr && b->interactable ? b : nullptr;
  }
  bool Press(const char* name) {
    if (Pressable(name) == nullptr) return false;
    Act("press", {name});
    return true;
  }
  bool Shown(const char* name) { return P().scenes.Find(name) != nullptr; }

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
    population_ = m->numStickmanKilled;
    currency_ = m->currency;
    rate_ = m->numStickmanInstantiatedPerSec;
    for (SimMilestone& s : milestones_) {
      if (s.reached || population_ < s.population) continue;
      s.reached = true;
      s.gameSeconds = gameSeconds_;
      s.playSeconds = playSeconds_;
    }
    if (population_ >= options_.until) done_ = true;
    if (gameSeconds_ >= nextSample_) Sample();
  }

  void Sample() {
    samples_.push_back(
        SimSample{gameSeconds_, playSeconds_, population_, currency_, rate_, purchases_});
    nextSample_ = gameSeconds_ + kSampleEvery;
  }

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
    if (options_.until != UINT64_MAX) add(options_.until, true);
    std::sort(
        milestones_.begin(), milestones_.end(),
        [](const SimMilestone& a, const SimMilestone& b) { return a.population < b.population; });
    Observe();
  }

  void Play(double seconds) {
    open_ = true;
    const double stop = gameSeconds_ + seconds;
    double nextHold = gameSeconds_;
    double nextShop = gameSeconds_ + kShopEvery;
    const bool holds = strategy_ != SimStrategy::Idle;
    const bool buys = strategy_ == SimStrategy::Greedy || strategy_ == SimStrategy::Ads;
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
    open_ = false;
    P().clock.Shift(seconds);
    gameSeconds_ += seconds;
    Sample();
    Act("focus", {"gained"});
    open_ = true;
    Frame();
  }

  bool ClearScreens() {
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
    return true;
  }

  SimStrategy strategy_;
  const SimOptions& options_;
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
    for (int k = 1; k < LargeNumber::MAX_SEGMENTS && !known; ++k) {
      magnitude *= 1000.0;
      known = LargeNumber::SuffixName(k) == suffix;
    }
    if (!known) return false;
  }
  amount = (whole + fraction) * magnitude;
  return true;
}

SimResult RunSimulatedPlayer(SimStrategy strategy, const SimOptions& options) {
  Bot bot(strategy, options);
  return bot.Run();
}

}  // namespace pitfolk

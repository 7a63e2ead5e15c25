/*
 * Gives each flow test a platform, loop and store that it can restart at will. The constructor
 * opens the store once and NewPlatform builds the rest on it, so saved keys outlive a restart.
 * Scenes are registered as builder functions that run when a scene is loaded. RunFrames moves the
 * loop and the elapsed time together, which keeps the clock of a later platform and the dates of
 * saved games in step. Tests therefore write their keys first, then open a scene and run frames,
 * and read the results from components, FakeServices, the log or a MapReport.
 */
#pragma once
// A platform, a loop and an in-memory store, with small scenes built by hand: the preload scene
// and play scenes holding the controller, its screens and its labels, but none of the
// subsystems built on the game flow.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/boosts/boost_tick.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/events/game_events.h"
#include "game/flow/check_internet.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/preload_scene_context.h"
#include "game/flow/ui_manager.h"
#include "game/population/fleeing_schedule.h"
#include "game/state/date_time_text.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text_label.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/play_scene_events.h"
#include "scenes/play_scene_objects.h"

namespace pitfolk::test {

// Collects what components report, by name.
class MapReport : public Report {
 public:
  void Label(std::string_view name, const TextLabel* label) override {
    labels[std::string(name)] = label != nullptr ? label->text : "<none>";
  }
  // Counts the parents too: an object that is on under a hidden parent is recorded as inactive,
  // and so is a null object.
  void Active(std::string_view name, const GameObject* object) override {
    active[std::string(name)] = object != nullptr && object->activeInHierarchy();
  }
  // Integers, floats and flags share this map as doubles, with flags as 1 or 0. Whole numbers are
  // exact up to 2^53. A name reported twice keeps its last value.
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> labels;
  std::map<std::string, bool> active;

 protected:
  void FieldInt(std::string_view n, std::int64_t v) override {
    numbers[std::string(n)] = double(v);
  }
  void FieldUInt(std::string_view n, std::uint64_t v) override {
    numbers[std::string(n)] = double(v);
  }
  void FieldFloat(std::string_view n, double v) override { numbers[std::string(n)] = v; }
  void FieldBool(std::string_view n, bool v) override { numbers[std::string(n)] = v ? 1.0 : 0.0; }
  void FieldText(std::string_view n, std::string_view v) override { texts[std::string(n)] = v; }
};

// Records what the game asks of the publisher services.
struct FakeServices {
  // Callbacks wait here until the test calls FinishInit, so a test decides when the services are
  // ready.
  std::vector<std::function<void()>> initSubscribers;
  int gameStarted = 0;
  int gameFinished = 0;
  // Holds the result of the latest finished game only; gameFinished tells how many there were.
  bool lastLevelComplete = false;
  int crossPromoHidden = 0;
  int consentOpened = 0;

  // The installed functions keep a pointer to this object, so it must stay in place until they are
  // uninstalled, which ~FlowTest does before its members go.
  void Install() {
    PublisherServicesCalls c;
    c.subscribeOnInitFinishedEvent = [this](std::function<void()> f) {
      initSubscribers.push_back(std::move(f));
    };
    c.onGameStarted = [this] { ++gameStarted; };
    c.onGameFinished = [this](bool complete, double, const EventProperties*,
                              const EventProperties*) {
      ++gameFinished;
      lastLevelComplete = complete;
    };
    c.hideCrossPromo = [this] { ++crossPromoHidden; };
    // Counts the request but drops the callback, so code waiting for the settings to close is not
    // called back.
    c.showGDPRSettings = [this](std::function<void()>) { ++consentOpened; };
    c.owner = std::make_shared<int>(0);
    TarvikPlexa::Install(std::move(c));
  }
  void FinishInit() {
    // The list is moved out before the calls, so a callback that subscribes again lands in the
    // emptied list and does not disturb this loop. A second FinishInit does not repeat the earlier
    // callbacks.
    auto subs = std::move(initSubscribers);
    initSubscribers.clear();
    for (auto& f : subs) f();
  }
};

// A fixed start makes saved dates and the time spent away come out the same in every run.
inline constexpr double kStartTime = 1800000000.0;  // 2027-01-15T08:00:00Z

class FlowTest : public ::testing::Test {
 protected:
  // The services are installed last. That is early enough, because NewPlatform only registers the
  // scenes and loads none of them.
  FlowTest() {
    log.SetEchoToStderr(false);
    store = KeyValueStore::OpenInMemory(log);
    NewPlatform();
    services.Install();
  }
  ~FlowTest() override {
    // Scenes are taken down while the services are still installed, so components can call them on
    // their way out.
    platform->scenes.Shutdown();
    TarvikPlexa::Uninstall();
  }

  // A fresh process on the same store: the phone restarting the game.
  void NewPlatform(double shiftSeconds = 0.0) {
    if (platform) platform->scenes.Shutdown();
    // The loop refers to the old platform, so it must go before the assignment below destroys that
    // platform.
    loop.reset();
    platform = std::make_unique<Platform>(log);
    platform->SetStore(store.get());
    // The new clock goes on from the time already played. After 30 frames and a shift of 3600 it
    // starts at kStartTime + 3601, and elapsed is raised by the same shift so that later dates
    // agree with it.
    platform->clock.UseGameTime(kStartTime + elapsed + shiftSeconds);
    elapsed += shiftSeconds;
    loop = std::make_unique<GameLoop>(*platform);
    platform->scenes.Register("Preload", [](Scene& s) {
      s.CreateObject("GameManager").AddComponent<GameManager>();
      s.CreateObject("PreloadSceneContext").AddComponent<PreloadSceneContext>();
    });
    platform->scenes.Register("Main", [this](Scene& s) { BuildPlay(s); });
    platform->scenes.Register("Main_Cats", [this](Scene& s) { BuildPlay(s); });
  }

  void BuildPlay(Scene& s) {
    // After the preload scene a manager already exists and is kept. A test that opens a play scene
    // directly gets one here.
    if (GameManager::Instance() == nullptr)
      s.CreateObject("GameManager").AddComponent<GameManager>();
    auto screen = [&s](const char* name, bool active) {
      GameObject& o = s.CreateObject(name);
      o.SetActive(active);
      return &o;
    };
    auto label = [&s](const char* name) { return &s.CreateObject(name).AddComponent<TextLabel>(); };
    auto& ui = s.CreateObject("UIManager").AddComponent<UIManager>();
    ui.GameUI = screen("GameUI", false);
    // Gives GameUI a first child, which the H key test takes as the part to toggle.
    s.CreateObject("HUDTop", ui.GameUI);
    ui.TutoUI = screen("TutoUI", false);
    ui.RecapUI = screen("RecapUI", false);
    ui.ShopUI = screen("ShopUI", false);
    ui.SuccesUI = screen("SuccesUI", false);
    ui.handUI = screen("handUI", false);
    ui.InternetErrorPopUp = screen("InternetErrorPopUp", false);
    GameObject& controller = s.CreateObject("MainSceneManager");
    auto& events = controller.AddComponent<GameEvents>();
    auto& sizeBoost = controller.AddComponent<SizeBoost>();
    auto& hole = controller.AddComponent<MovingHole>();
    auto& tick = controller.AddComponent<BoostTick>();
    auto& fleeing = controller.AddComponent<FleeingSchedule>();
    auto& state = controller.AddComponent<GameState>();
    auto& m = controller.AddComponent<MainSceneManager>();
    m.state = &state;
    tick._gameState = &state;
    fleeing.ShopUI = ui.ShopUI;
    tick.sizeBoost = &sizeBoost;
    tick.movingHole = &hole;
    m.uiManager = &ui;
    m.events = &events;
    sizeBoost._gameState = &state;
    sizeBoost.events = &events;
    sizeBoost.sizeBoostCooldown = 300.0f;
    hole._gameState = &state;
    hole.events = &events;
    m.state->stickmanKilledText = label("stickmanKilledText");
    m.state->currencyText = label("currencyText");
    m.stickmanCreated = label("stickmanCreated");
    m.state->numStickmanInstantiatedPerSecText = label("numStickmanInstantiatedPerSecText");
    m.shopButton = screen("shopButton", true);
    m.numStickmenVisibleInGame = 150;
    // The three marks share one name, so they are told apart by their place in the list; the first
    // also goes to the boost tick.
    for (int i = 0; i < 3; ++i) m.listObjectivesAchieved.push_back(screen("mark", false));
    tick.firstObjectiveMark = m.listObjectivesAchieved.front();
    s.CreateObject("CheckInternet").AddComponent<CheckInternet>();
    // The events are connected last, when the components and the pointers between them are all in
    // place.
    PlaySceneObjects objects;
    objects.mainSceneManager = &m;
    objects.uiManager = &ui;
    objects.events = &events;
    objects.sizeBoost = &sizeBoost;
    objects.movingHole = &hole;
    ConnectPlaySceneEvents(objects);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      loop->RunFrame(kFrame);
      elapsed += kFrame;
    }
  }
  // Rounds to the nearest frame. As a float kFrame is slightly more than 1/30, so 1 second comes
  // to 29.99999 frames, which plain truncation would cut to 29; adding 0.5 gives 30. Less than
  // half a frame runs nothing.
  void RunSeconds(double s) { RunFrames(static_cast<int>(s / kFrame + 0.5)); }

  // Opens a play scene directly and runs its first frame.
  MainSceneManager& Open(const std::string& scene = "Main") {
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // and the test goes on.
    EXPECT_TRUE(platform->scenes.LoadSceneNow(scene));
    RunFrames(1);
    return msm();
  }
  SizeBoost& sizeBoost() { return *platform->scenes.FindFirstComponent<SizeBoost>(); }
  MovingHole& movingHole() { return *platform->scenes.FindFirstComponent<MovingHole>(); }
  MainSceneManager& msm() {
    auto* m = platform->scenes.FindFirstComponent<MainSceneManager>();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  UIManager& ui() { return *platform->scenes.FindFirstComponent<UIManager>(); }

  // A saved game in the production phase, saved `secondsAgo` before the clock's now.
  void SaveProductionGame(uint64_t count, uint64_t currency, int32_t perSecond, double secondsAgo) {
    SplitCount::Save(*store, save_keys::kHumanCount, count);
    SplitCount::Save(*store, save_keys::kCurrency, currency);
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    WriteKey(*store, save_keys::kNumStickmanInstantiatedPerSec, perSecond);
    WriteKey(*store, save_keys::kLastSavedTimeAndDate,
             DateTimeText::Format(kStartTime + elapsed - secondsAgo));
  }

  // Finds the text anywhere within a line, so a test can leave out what stands around it.
  bool LogHas(const std::string& text) const {
    for (const auto& l : log.lines()) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }

  static constexpr float kFrame = 1.0f / 30.0f;
  // The order matters, since members are destroyed from the last to the first: the loop goes
  // before the platform it runs, the platform before the store it points to, and the log after
  // them all.
  Log log;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GameLoop> loop;
  FakeServices services;
  double elapsed = 0.0;
};

}  // namespace pitfolk::test

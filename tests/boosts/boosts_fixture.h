#pragma once
// The shipped play scenes with a physics world, an in-memory store, the local publisher services
// and the loop, played headless frame by frame; a save can be laid in the store first, as a
// returning player's would be.
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boosts/ad_manager.h"
#include "boosts/target_manager.h"
#include "game_flow/date_time_text.h"
#include "game_flow/main_scene_manager.h"
#include "game_flow/save_keys.h"
#include "game_flow/split_count.h"
#include "game_flow/ui_manager.h"
#include "platform/game_loop.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/game_scenes.h"

namespace pitfolk::test {

inline constexpr const char* kMovingHoleCohort = "AB13 Moving Hole - iOS";
inline constexpr const char* kSizeBoostCohort = "AB11 Fever X2 - Android";
inline constexpr const char* kEveryBoostCohort = "AB15 All Except Fast Level - iOS";

class BoostsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;
  // The shipped scenes' objectives (assets/scenes/*.toml).
  static constexpr uint64_t kFirstObjective = 1500;
  static constexpr uint64_t kSecondObjective = 5000;

  BoostsTest() {
    log.SetEchoToStderr(false);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pitfolk-boosts-XXXXXX").string();
    dataDir = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    store = KeyValueStore::OpenInMemory(log);
    platform = std::make_unique<Platform>(log);
    platform->SetStore(store.get());
    platform->SetPhysics(&world, &world);
    platform->clock.UseGameTime(1800000000.0);
    platform->reachability.SetOverride(true);
    loop = std::make_unique<GameLoop>(*platform);
    // Process-wide: every test starts as a new process would.
    TargetManager::playing = false;
    TargetManager::numFeverToGive = 0;
    TargetManager::isFeverAvailable = false;
  }
  ~BoostsTest() override {
    platform->scenes.Shutdown();
    TarvikPlexa::Uninstall();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Registers the scenes once, with the player's cohort text as the services will give it.
  void Boot(std::optional<std::string> cohort) {
    if (registered) return;
    GameOptions options;
    options.assetsDir = std::string(PITFOLK_SOURCE_DIR) + "/assets";
    options.dataDir = dataDir;
    options.cohort = std::move(cohort);
    std::string error;
    registered = RegisterGameScenes(*platform, options, error);
    ASSERT_TRUE(registered) << error;
  }

  // Registers the scenes again with another cohort: the next scene opened plays it.
  void Reboot(std::optional<std::string> cohort) {
    TarvikPlexa::Uninstall();
    registered = false;
    Boot(std::move(cohort));
  }

  // Opens a play scene straight away and runs its first frames.
  MainSceneManager& Open(std::optional<std::string> cohort = std::nullopt,
                         const std::string& scene = "Main") {
    Boot(std::move(cohort));
    EXPECT_TRUE(platform->scenes.LoadSceneNow(scene));
    Frames(2);
    return msm();
  }

  // A returning player with `population` humans and `onField` agents left on the field, who
  // has seen every objective up to that population (unless `objectivesDone` says otherwise).
  MainSceneManager& OpenWithPopulation(uint64_t population, std::optional<std::string> cohort,
                                       int onField = 0, int objectivesDone = -1) {
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    SplitCount::Save(*store, save_keys::kHumanCount, population);
    WriteKey(*store, save_keys::kNumStickmanOnScreen, onField);
    WriteKey(*store, save_keys::kNumObjectivesCompleted,
             objectivesDone >= 0 ? objectivesDone : ObjectivesUpTo(population));
    MainSceneManager& m = Open(std::move(cohort));
    m.gameHasStarted = true;
    return m;
  }

  // Both boost cooldowns as a save made just now leaves them: the start-up restores them as
  // they are (no time away).
  void SeedCooldowns(float sizeBoost, float moveHole) {
    // The saved time of day keeps whole seconds: start the save on one so no fraction is lost.
    const double now = platform->clock.NowUnixSeconds();
    platform->clock.Shift(std::ceil(now) - now);
    WriteKey(*store, save_keys::kSizeBoostCooldown, sizeBoost);
    WriteKey(*store, save_keys::kMoveHoleCooldown, moveHole);
    WriteKey(*store, save_keys::kLastSavedTimeAndDate,
             DateTimeText::Format(platform->clock.NowUnixSeconds()));
  }

  // One physics step of the controller, as the loop runs it.
  void Step() {
    platform->time.deltaTime = Time::kFixedDeltaTime;
    msm().OnPhysicsStep();
  }

  static int ObjectivesUpTo(uint64_t population) {
    static constexpr uint64_t kThresholds[] = {1500,      5000,       20000,      100000,
                                               500000,    2500000,    10000000,   50000000,
                                               250000000, 1000000000, 3000000000, 7000000000};
    int n = 0;
    for (uint64_t t : kThresholds) n += population >= t ? 1 : 0;
    return n;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop->RunFrame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  // The local services' answer to rewarded videos from now on.
  void Ads(const std::string& policy) {
    std::string error;
    ASSERT_TRUE(platform->scriptCommands.Run("ads", {policy}, error)) << error;
  }
  // A script's "call Component.Operation".
  void Call(const std::string& operation) {
    std::string error;
    ASSERT_TRUE(platform->scriptCommands.Run("call", {operation}, error)) << error;
  }
  // A player's tap on a button: false when it ignores the tap (inactive or not interactable).
  bool Press(const std::string& name) {
    GameObject* o = platform->scenes.Find(name);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    return b != nullptr && b->Click();
  }

  MainSceneManager& msm() { return *platform->scenes.FindFirstComponent<MainSceneManager>(); }
  TargetManager& targets() { return *platform->scenes.FindFirstComponent<TargetManager>(); }
  AdManager& ads() { return *platform->scenes.FindFirstComponent<AdManager>(); }
  UIManager& ui() { return *platform->scenes.FindFirstComponent<UIManager>(); }
  GameObject& Named(const std::string& name) {
    GameObject* o = platform->scenes.Find(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  bool Shown(const std::string& name) { return Named(name).activeInHierarchy(); }
  std::string Text(const std::string& name) {
    auto* label = Named(name).GetComponent<TextLabel>();
    return label != nullptr ? label->text : std::string("<no label>");
  }
  int Logged(const std::string& line) const {
    int n = 0;
    for (const auto& l : log.lines()) n += l == line ? 1 : 0;
    return n;
  }
  int StoredInt(const IntKey& key) const { return ReadKey(*store, key); }

  Log log;
  PhysicsWorld world;
  std::string dataDir;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GameLoop> loop;
  bool registered = false;
};

}  // namespace pitfolk::test

#pragma once
// The shipped play scenes with a physics world, an in-memory store, the local publisher services
// and the loop, played headless frame by frame; a save can be laid in the store first, as a
// returning player's would be.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/boosts/boost_tick.h"
#include "game/objectives/target_manager.h"
#include "game/population/fleeing_schedule.h"
#include "game/state/date_time_text.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {

inline constexpr const char* kMovingHoleCohort = "AB13 Moving Hole - iOS";
inline constexpr const char* kSizeBoostCohort = "AB11 Fever X2 - Android";
inline constexpr const char* kEveryBoostCohort = "AB15 All Except Fast Level - iOS";

class BoostsTest : public PlaySceneTest {
 protected:
  // The shipped scenes' objectives (assets/scenes/*.toml).
  static constexpr uint64_t kFirstObjective = 1500;
  static constexpr uint64_t kSecondObjective = 5000;

  BoostsTest() {
    // Process-wide: every test starts as a new process would.
    TargetManager::playing = false;
    TargetManager::numFeverToGive = 0;
    TargetManager::isFeverAvailable = false;
  }

  // Registers the scenes once, with the player's cohort text as the services will give it.
  void Boot(std::optional<std::string> cohort) {
    if (!registered) Register(std::move(cohort));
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
    platform->scenes.FindFirstComponent<BoostTick>()->OnPhysicsStep();
    schedule().OnPhysicsStep();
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
  TargetManager& targets() { return *platform->scenes.FindFirstComponent<TargetManager>(); }
  bool Shown(const std::string& name) { return Named(name).activeInHierarchy(); }
  std::string Text(const std::string& name) {
    auto* label = Named(name).GetComponent<TextLabel>();
    return label != nullptr ? label->text : std::string("<no label>");
  }
  int StoredInt(const IntKey& key) const { return ReadKey(*store, key); }
};

}  // namespace pitfolk::test

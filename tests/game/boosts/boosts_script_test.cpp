// The boosts as the headless app plays them, on a returning player's save: each scenario is a
// script file in scripts/ (the buttons pressed as a player would, the rewarded videos through
// the local services, and `expect` lines for what the report then shows). This runner seeds the
// save, plays each file headless and fails when an expect does not hold; what a report does not
// hold (the services' events, the log) is checked here.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/state/date_time_text.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/store/key_value_store.h"
#include "support/headless_run.h"
#include "support/script_scenario.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1797933600.0;

// One scenario: its file, and the returning player's save and cohort it plays on.
struct Scenario {
  const char* file;
  const char* cohort;
  uint64_t population;
  int objectivesDone;
  float moveHoleCooldown;
  // What the report does not hold: the first rewarded video asked for ("" for none), and a
  // text the log has (a press refused), or null.
  const char* placement;
  const char* logged;
  // The first interstitial's countdown at the end, to a frame's rounding, or below 0 when not
  // checked: the moving hole's start puts it off (a free start by 20 s, a video's by 15 s).
  double timeSinceStartedGame;
};

class BoostsScript : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override { dir = test::FreshTestDir("boosts"); }
  // Plays the scenario's file on a returning player's save: `population` humans, the size
  // boost cooled down, saved just now.
  nlohmann::json Play(const Scenario& s) {
    run = test::FreshScenarioRun("game/boosts", s.file, dir);
    test::SeedSave(run.dataDir, [&](KeyValueStore& store) {
      WriteKey(store, save_keys::kAtLeastOneKilled, 1);
      SplitCount::Save(store, save_keys::kHumanCount, s.population);
      WriteKey(store, save_keys::kNumStickmanOnScreen, 150);
      WriteKey(store, save_keys::kNumObjectivesCompleted, s.objectivesDone);
      WriteKey(store, save_keys::kMoveHoleCooldown, s.moveHoleCooldown);
      WriteKey(store, save_keys::kLastSavedTimeAndDate, DateTimeText::Format(kNow));
    });
    run.nowUnixSeconds = kNow;
    run.cohort = s.cohort;
    return test::PlayHeadless(run);
  }
  std::vector<std::string> RewardedPlacements() const {
    std::vector<std::string> found;
    for (const auto& j : test::ServiceEvents(run.dataDir, "rewarded_requested")) {
      found.push_back(j.value("placement", ""));
    }
    return found;
  }
  fs::path dir;
  test::HeadlessRun run;
};

// A failing scenario names its file, not the bytes of its case.
void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.file;
}

constexpr const char* kSizeBoostCohort = "AB11 Fever X2 - iOS";
constexpr const char* kMovingHoleCohort = "AB13 Moving Hole - Android";

const Scenario kScenarios[] = {
    {"size_boost_pressed.script", kSizeBoostCohort, 2000, 1, 0.0f, "", nullptr, -1.0},
    {"moving_hole_free.script", kMovingHoleCohort, 2000, 1, 0.0f, "",
     "moveHoleButton is not interactable", 106.0},
    {"moving_hole_video.script", kMovingHoleCohort, 2000, 1, 100.0f, "MoveHoleCooldownSkip",
     "moveHoleButton is not interactable", 101.0},
    {"objective_offers_fever.script", "", 1499, 0, 0.0f, "", nullptr, -1.0},
    {"no_boosts_in_control.script", "", 50000, 3, 0.0f, "",
     "no active button named sizeBoostButton", -1.0},
};

TEST_P(BoostsScript, PlaysAndEveryExpectHolds) {
  const Scenario& s = GetParam();
  const auto r = Play(s);
  const std::vector<std::string> placements = RewardedPlacements();
  EXPECT_EQ(placements.empty() ? std::string() : placements[0], s.placement);
  if (s.logged != nullptr) {
    const std::string log = r["log"].dump();
    EXPECT_NE(log.find(s.logged), std::string::npos) << log;
  }
  if (s.timeSinceStartedGame >= 0.0) {
    EXPECT_NEAR(r["fields"]["timeSinceStartedGame"].get<double>(), s.timeSinceStartedGame, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BoostsScript, ::testing::ValuesIn(kScenarios),
                         test::ScenarioFileStem<Scenario>);

}  // namespace
}  // namespace pitfolk

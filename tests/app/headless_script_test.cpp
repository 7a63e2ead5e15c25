// The headless app's start and time away, on a seeded save: the scenarios that play steps are
// script files in scripts/ (focus, the clock, and `expect` lines for what the report then
// shows), played by the table below, which seeds the save and checks what a report does not
// hold (the log, the time away to a second's rounding). The runs a script cannot say (a second
// run on the same save, bounds) follow it.
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "support/headless_run.h"
#include "support/script_scenario.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;
using test::LogLine;
using test::NearField;

// A saved game in the production phase, 10 humans a second, with no saved time of day.
void SeedProductionGame(const fs::path& data) {
  fs::create_directories(data);
  Log log;
  log.SetEchoToStderr(false);
  KeyValueStore::OpenResult opened = KeyValueStore::Open(data.string(), log);
  ASSERT_TRUE(opened.ok()) << opened.error;
  KeyValueStore& s = *opened.store;
  SplitCount::Save(s, save_keys::kHumanCount, 1000);
  WriteKey(s, save_keys::kAtLeastOneKilled, 1);
  WriteKey(s, save_keys::kNumStickmanInstantiatedPerSec, 10);
  s.CommitFrame();
}

// A save holding only the name of the scene to open.
void SeedStoredScene(const fs::path& data, const std::string& name) {
  fs::create_directories(data);
  Log log;
  log.SetEchoToStderr(false);
  KeyValueStore::OpenResult opened = KeyValueStore::Open(data.string(), log);
  ASSERT_TRUE(opened.ok()) << opened.error;
  WriteKey(*opened.store, save_keys::kSceneName, name);
  opened.store->CommitFrame();
}

struct Scenario {
  const char* file;
  // The stored scene name of the save, or null for the production game in "Main".
  const char* storedScene;
  std::vector<LogLine> logged;
  std::vector<NearField> near;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.file << (s.storedScene != nullptr ? std::string(" from ") + s.storedScene : "");
}

class HeadlessScript : public ::testing::TestWithParam<Scenario> {};

const Scenario kScenarios[] = {
    {"time_away_shifted.script",
     nullptr,
     {{"Time elapsed after reduction : ", 1, true}},
     {{"timeInSeconds", 613.0, 1.0}, {"gameSeconds", 17.0, 0.2}}},
    {"focus_blink.script", nullptr, {{"Time elapsed : 0 ", 1, true}}, {}},
    {"stored_scene_not_a_play_scene.script",
     "Preload",
     {{"Stored scene 'Preload' is not a play scene; opening 'Main'"}},
     {}},
    {"stored_scene_not_a_play_scene.script",
     "LargeNumberDemo",
     {{"Stored scene 'LargeNumberDemo' is not a play scene; opening 'Main'"}},
     {}},
    {"stored_scene_not_a_play_scene.script",
     "Demo",
     {{"Stored scene 'Demo' is not a play scene; opening 'Main'"}},
     {}},
    {"stored_scene_not_a_play_scene.script",
     "Nowhere",
     {{"Stored scene 'Nowhere' is not in the build; opening 'Main'"}},
     {}},
};

TEST_P(HeadlessScript, PlaysAndEveryExpectHolds) {
  const Scenario& s = GetParam();
  const fs::path dir = test::FreshTestDir("app");
  test::HeadlessRun run;
  run.scriptFile = test::ScenarioScript("app", s.file);
  run.seconds = 600.0;
  run.workDir = run.dataDir = dir;
  if (s.storedScene == nullptr) {
    SeedProductionGame(dir);
  } else {
    SeedStoredScene(dir, s.storedScene);
    run.scene = "Preload";
  }
  const auto r = test::PlayHeadless(run);
  test::ExpectLogLines(r, s.logged);
  test::ExpectNearFields(r, s.near);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, HeadlessScript, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& p) {
                           std::string name = p.param.file;
                           name = name.substr(0, name.find('.'));
                           if (p.param.storedScene != nullptr)
                             name += "_" + std::string(p.param.storedScene);
                           return name;
                         });

class HeadlessTimeAway : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshTestDir("app"); }
  nlohmann::json Run(const std::string& script, const std::string& sub, double seconds,
                     const std::string& scene) {
    test::HeadlessRun run;
    run.script = script;
    run.seconds = seconds;
    run.workDir = run.dataDir = dir / sub;
    run.scene = scene;
    return test::PlayHeadless(run);
  }
  fs::path dir;
};

TEST_F(HeadlessTimeAway, ClosedInTheBackgroundTheTimeAwayStartsAtTheFocusLoss) {
  SeedProductionGame(dir / "closed");
  // Sent to the background at 5 s and closed a minute later, with no frame in between.
  Run("5 focus lost\n", "closed", 65.0, "Main");
  // Back 600 s after the focus loss: all of it is time away, not only the 540 s since the close.
  test::HeadlessRun back;
  back.seconds = 1.0;
  back.workDir = back.dataDir = dir / "closed";
  back.nowUnixSeconds += 5.0 + 600.0;
  const auto r = test::PlayHeadless(back);
  EXPECT_NEAR(r["fields"]["timeInSeconds"].get<double>(), 600.0, 1.0);
}

TEST_F(HeadlessTimeAway, ASaveTimeInYearZeroAtTheHighestRateFillsTheFieldWithoutOverflow) {
  SeedProductionGame(dir / "year0");
  {
    Log log;
    log.SetEchoToStderr(false);
    KeyValueStore::OpenResult opened = KeyValueStore::Open((dir / "year0").string(), log);
    ASSERT_TRUE(opened.ok()) << opened.error;
    WriteKey(*opened.store, save_keys::kNumStickmanInstantiatedPerSec,
             std::numeric_limits<int32_t>::max());
    WriteKey(*opened.store, save_keys::kLastSavedTimeAndDate, "01/01/0000 00:00:00");
    opened.store->CommitFrame();
  }
  const auto r = Run("", "year0", 1.0, "Main");
  EXPECT_GT(r["fields"]["timeInSeconds"].get<double>(), 6.0e10);
  EXPECT_GT(r["fields"]["listStickmanInGame"].get<int>(), 100) << "the field is full, not empty";
}

}  // namespace
}  // namespace pitfolk

// The shops in the shipped play scenes, driven headless as a player would: each scenario is a
// script file in scripts/ (presses on the shop's buttons by their object names, calls of the
// operations scene buttons run, and `expect` lines for what the report then shows). This runner
// seeds the save, plays each file and fails when an expect does not hold; what a report does
// not hold (the log) is checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/store/key_value_store.h"
#include "support/headless_run.h"
#include "support/script_scenario.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

// One scenario: its file, the scene, the returning player's currency and the cohort.
struct Scenario {
  const char* file;
  const char* scene;
  uint64_t currency;
  const char* cohort;  // null for the default
  // A line the log must have, or null; with `quiet`, no line of the log may be a refused
  // script action.
  const char* logged;
  bool quiet;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.file;
}

class HeadlessShop : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override { dir = test::FreshTestDir("economy"); }
  // Plays the scenario's file on a returning player's save with this much currency (no
  // tutorial in the way).
  nlohmann::json Play(const Scenario& s) {
    test::HeadlessRun run = test::FreshScenarioRun("game/economy", s.file, dir);
    test::SeedSave(run.dataDir, [&](KeyValueStore& store) {
      SplitCount::Save(store, save_keys::kCurrency, s.currency);
      WriteKey(store, save_keys::kAtLeastOneKilled, 1);
      WriteKey(store, save_keys::kSceneName, std::string(s.scene));
    });
    run.scene = s.scene;
    run.seed = 3;
    if (s.cohort != nullptr) run.cohort = s.cohort;
    return test::PlayHeadless(run);
  }
  fs::path dir;
};

const Scenario kScenarios[] = {
    {"buy_and_upgrade.script", "Main", 200000, nullptr, nullptr, true},
    {"grants_by_call.script", "Main_Cats", 0, nullptr, nullptr, true},
    {"free_upgrade_video.script", "Main", 50001, nullptr, "Ad watched", false},
    {"faster_level_prices.script", "Main", 0, "AB9 Faster Level - iOS", nullptr, true},
};

TEST_P(HeadlessShop, PlaysAndEveryExpectHolds) {
  const Scenario& s = GetParam();
  const auto r = Play(s);
  bool logged = s.logged == nullptr;
  for (const auto& line : r["log"]) {
    const std::string text = line.get<std::string>();
    if (s.logged != nullptr && text == s.logged) logged = true;
    if (s.quiet) {
      EXPECT_EQ(text.find("script line"), std::string::npos) << text;
    }
  }
  EXPECT_TRUE(logged) << s.logged;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, HeadlessShop, ::testing::ValuesIn(kScenarios),
                         test::ScenarioFileStem<Scenario>);

}  // namespace
}  // namespace pitfolk

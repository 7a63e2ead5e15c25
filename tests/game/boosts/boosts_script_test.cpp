// The boosts as the headless app plays them from a script, on a returning player's save: the
// buttons pressed as a player would, the operations called as the scene binds them, the rewarded
// videos through the local services, and the report's fields, labels and screens.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/state/date_time_text.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "publisher_services/local_publisher_services.h"
#include "support/headless_run.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1797933600.0;

class BoostsScript : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshTestDir("boosts"); }
  // A returning player with `population` humans, both boosts cooled down, saved just now.
  void Seed(uint64_t population, int objectivesDone, float moveHoleCooldown = 0.0f) {
    Log log;
    log.SetEchoToStderr(false);
    auto opened = KeyValueStore::Open(dir.string(), log);
    ASSERT_TRUE(opened.ok()) << opened.error;
    KeyValueStore& s = *opened.store;
    WriteKey(s, save_keys::kAtLeastOneKilled, 1);
    SplitCount::Save(s, save_keys::kHumanCount, population);
    WriteKey(s, save_keys::kNumStickmanOnScreen, 150);
    WriteKey(s, save_keys::kNumObjectivesCompleted, objectivesDone);
    WriteKey(s, save_keys::kMoveHoleCooldown, moveHoleCooldown);
    WriteKey(s, save_keys::kLastSavedTimeAndDate, DateTimeText::Format(kNow));
  }
  nlohmann::json Run(const std::string& script, double seconds, const std::string& cohort) {
    test::HeadlessRun run;
    run.script = script;
    run.seconds = seconds;
    run.workDir = run.dataDir = dir;
    run.nowUnixSeconds = kNow;
    run.cohort = cohort;
    return test::PlayHeadless(run);
  }
  std::vector<std::string> RewardedPlacements() const {
    std::vector<std::string> found;
    std::ifstream in(dir / LocalPublisherServices::kEventsFileName);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("event", "") == "rewarded_requested") {
        found.push_back(j.value("placement", ""));
      }
    }
    return found;
  }
  fs::path dir;
};

TEST_F(BoostsScript, PressedSizeBoostRunsAndTheReportNamesItsState) {
  Seed(2000, 1);
  const auto r = Run("1 press sizeBoostButton\n", 4.0, "AB11 Fever X2 - iOS");
  const auto& f = r["fields"];
  EXPECT_EQ(f["isSizeBoostActivated"], true);
  EXPECT_EQ(f["productionBonusMultiplier"], 2.0);
  // Four minutes from the press at 1 s, three seconds gone.
  EXPECT_EQ(r["labels"]["sizeBoostTimer4mins"], "03:56");
  EXPECT_EQ(r["active"]["sizeBoostButton"], true);
  EXPECT_EQ(f["sizeBoostButton.interactable"], false);
  EXPECT_EQ(r["active"]["sizeBoostTimer4mins"], true);
  EXPECT_EQ(r["active"]["sizeBoostRVIcon"], false);
  EXPECT_EQ(r["active"]["sizeBoostLogo"], true);
  EXPECT_EQ(r["active"]["textTutoSizeBoost"], true);
  EXPECT_EQ(r["store"]["firstTimeButtonSizeBoost"], 1);
  EXPECT_EQ(r["store"]["watchedAdSizeBoost"], 0);
}

TEST_F(BoostsScript, TheMovingHoleFreeAndThroughTheCooldownSkipVideo) {
  struct Case {
    float cooldown;
    const char* placements;
    int watchedAdMoveHole;
    double timeSinceStartedGame;
  };
  // A free start puts the next interstitial off by 20 s, a watched video by 15 s; the countdown
  // has run the 4 s of the game.
  const Case cases[] = {{0.0f, "", 0, 106.0}, {100.0f, "MoveHoleCooldownSkip", 1, 101.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cooldown);
    SetUp();
    Seed(2000, 1, c.cooldown);
    const auto r =
        Run("0.5 ads watch\n"
            "1 press moveHoleButton\n"
            "3 press moveHoleButton\n",
            4.0, "AB13 Moving Hole - Android");
    const auto& f = r["fields"];
    EXPECT_EQ(f["isMovingHoleActivated"], true);
    EXPECT_EQ(f["startTimerMoveHole"], false);
    EXPECT_EQ(f["moveHoleTimeLeft"], 15.0);
    EXPECT_EQ(f["watchedAdMoveHole"], c.watchedAdMoveHole);
    EXPECT_NEAR(f["timeSinceStartedGame"].get<double>(), c.timeSinceStartedGame, 0.05);
    EXPECT_EQ(r["active"]["movingHole"], true);
    EXPECT_EQ(f["moveHoleButton.interactable"], false);
    EXPECT_EQ(f["moveHoleLogo.fillAmount"], 1.0);
    EXPECT_EQ(r["active"]["holeCover"], true);
    EXPECT_EQ(r["active"]["textTutoMoveHole"], true);
    EXPECT_EQ(r["store"]["firstTimeButtonMoveHole"], 1);
    EXPECT_EQ(r["store"]["watchedAdMoveHole"], c.watchedAdMoveHole);
    const std::vector<std::string> placements = RewardedPlacements();
    EXPECT_EQ(placements.empty() ? std::string() : placements[0], c.placements);
    // The button is not interactable while the hole is out.
    const std::string log = r["log"].dump();
    EXPECT_NE(log.find("moveHoleButton is not interactable"), std::string::npos) << log;
  }
}

TEST_F(BoostsScript, AnObjectiveReachedWhilePlayingOffersTheFeverThatThePressStarts) {
  // 1499 humans: the first agent held into the pit completes the first objective.
  Seed(1499, 0);
  const auto r =
      Run("0.5 hold-agent 2\n"
          "5 press ObjectiveAchievedCloseButton\n"
          "5.5 press feverButton\n",
          8.0, "");
  const auto& f = r["fields"];
  EXPECT_EQ(f["playing"], true);
  EXPECT_EQ(f["isFeverActivated"], true);
  EXPECT_EQ(f["productionBonusMultiplier"], 10.0);
  EXPECT_EQ(r["labels"]["humansCreated"], "1,500");
  EXPECT_EQ(r["labels"]["objectiveCompletedPlaying"], "A small village");
  EXPECT_EQ(r["labels"]["objectiveText"], "Next Step: 5000");
  EXPECT_EQ(r["active"]["ObjectiveAchievedUI"], false);
  EXPECT_EQ(r["active"]["feverButton"], true);
  EXPECT_EQ(r["active"]["listObjectivesAchieved[0]"], true);
  EXPECT_EQ(r["store"]["numObjectivesCompleted"], 1);
  EXPECT_EQ(r["store"]["moduloObjective"], 5000);
}

TEST_F(BoostsScript, ACohortWithoutTheBoostsNeverShowsTheirButtons) {
  Seed(50000, 3);
  const auto r = Run("1 press sizeBoostButton\n", 3.0, "");
  EXPECT_EQ(r["active"]["sizeBoostButton"], false);
  EXPECT_EQ(r["active"]["moveHoleButton"], false);
  EXPECT_EQ(r["fields"]["isSizeBoostActivated"], false);
  const std::string log = r["log"].dump();
  EXPECT_NE(log.find("sizeBoostButton"), std::string::npos) << log;
}

}  // namespace
}  // namespace pitfolk

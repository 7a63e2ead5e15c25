// The script's `expect KEY VALUE`: how a key finds its value in the report, how a value is
// compared, and what a run with an expect that does not hold (or is never reached) returns.
#include "app/script_expect.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/script.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

TEST(ScriptExpect, TheWordsAfterTheKeyAreTheValue) {
  std::vector<ScriptAction> actions;
  std::string error;
  ASSERT_TRUE(Script::Parse("2 expect labels.objectiveText Next Step: 5000\n", actions, error))
      << error;
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].args,
            (std::vector<std::string>{"labels.objectiveText", "Next", "Step:", "5000"}));
}

TEST(ScriptExpect, FindsTheKeyInItsPartOfTheReportAndComparesAsTheReportHoldsIt) {
  const auto report = nlohmann::ordered_json::parse(R"({
    "scene": "Main", "gameSeconds": 4.0,
    "fields": {"numStickmanKilled": 7000000001, "idUpdate": -1, "walkSpeed": 2.200000047683716,
               "playing": true, "feverImageButton.fillAmount": 0.5, "cohort": "Control"},
    "labels": {"objectiveText": "Next Step: 5000", "gone": null},
    "active": {"feverButton": false},
    "store": {"numObjectivesCompleted": 1}
  })");
  struct Case {
    const char* key;
    const char* value;
    bool matches;
    const char* found;  // what a mismatch says the report holds
  };
  const Case cases[] = {
      {"numStickmanKilled", "7000000001", true, ""},
      {"fields.numStickmanKilled", "7000000001", true, ""},
      {"numStickmanKilled", "7000000000", false, "7000000001"},
      {"numStickmanKilled", "7e9", false, "7000000001"},
      {"idUpdate", "-1", true, ""},
      // A float field matches the decimal it was set from, not its neighbours.
      {"walkSpeed", "2.2", true, ""},
      {"walkSpeed", "2.2000000476837158", true, ""},
      {"walkSpeed", "2.21", false, "2.200000047683716"},
      {"walkSpeed", "fast", false, "2.200000047683716"},
      {"playing", "true", true, ""},
      {"playing", "1", false, "true"},
      {"feverImageButton.fillAmount", "0.5", true, ""},
      {"cohort", "Control", true, ""},
      {"cohort", "control", false, "Control"},
      {"labels.objectiveText", "Next Step: 5000", true, ""},
      {"labels.gone", "null", true, ""},
      {"active.feverButton", "false", true, ""},
      {"store.numObjectivesCompleted", "1", true, ""},
      {"scene", "Main", true, ""},
      {"gameSeconds", "4", true, ""},
      {"numStickmanKiled", "1", false, "nothing (the report's fields have no numStickmanKiled)"},
      {"labels.feverButton", "x", false,
       "nothing (the report's labels have no labels.feverButton)"},
  };
  for (const Case& c : cases) {
    std::string found;
    EXPECT_EQ(MatchesReport(report, c.key, c.value, found), c.matches) << c.key << " " << c.value;
    if (!c.matches) {
      EXPECT_EQ(found, c.found) << c.key;
    }
  }
}

class ScriptExpectRun : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshTestDir("script_expect"); }
  // Plays the script headless on a fresh Main; the status, and what it wrote to stderr.
  int Run(const std::string& script, double seconds, std::string& err) {
    std::ofstream(dir / "script.txt") << script;
    AppOptions o;
    o.headless = true;
    o.seconds = seconds;
    o.dataDir = (dir / "data").string();
    o.seed = 3;
    o.nowUnixSeconds = 1797933600.0;
    o.scriptPath = (dir / "script.txt").string();
    o.scene = "Main";
    std::ostringstream out, e;
    const int status = RunHeadless(o, out, e);
    err = e.str();
    return status;
  }
  fs::path dir;
};

// Each expect is checked at its own line's time: the population is 1 before the crowd is held
// and more after, and both hold; the run exits 0.
TEST_F(ScriptExpectRun, ExpectsHoldAtTheirOwnLinesTime) {
  std::string err;
  EXPECT_EQ(Run("0.2 call MainSceneManager.OnNextButtonTutoClicked\n"
                "0.4 expect numStickmanKilled 1\n"
                "0.5 hold-agent 4\n"
                "6 expect fingerTouching false\n"
                "6 expect store.atLeastOneKilled 1\n",
                7.0, err),
            0)
      << err;
}

// A value that differs fails the run with status 1, naming the line, the key, the expected and
// the found value; the run still plays to its end. An expect the run ends before fails too.
TEST_F(ScriptExpectRun, AValueThatDiffersOrALineNeverReachedFailsTheRunWithStatusOne) {
  std::string err;
  EXPECT_EQ(Run("0.5 expect numStickmanKilled 5\n"
                "0.6 expect active.TutoUI true\n",
                1.0, err),
            1);
  EXPECT_NE(err.find("pitfolk: script line 1: expect numStickmanKilled: expected 5, found 1"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("line 2"), std::string::npos) << "the one that holds is quiet: " << err;

  EXPECT_EQ(Run("0.5 expect numStickmanKilled 1\n9 expect numStickmanKilled 1\n", 1.0, err), 1);
  EXPECT_NE(err.find("line 2: expect numStickmanKilled: not reached (the run ended at 1"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace pitfolk

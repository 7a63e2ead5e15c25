// The reward wheel as the headless app plays it from the start of a new game: each scenario is a
// script file in scripts/ (the calls and presses, the respin video through the local services,
// and `expect` lines for what the report then shows). This runner plays each file and fails
// when an expect does not hold; the draws, which only the log holds, are counted here.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/headless_run.h"
#include "support/script_scenario.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

using test::LogLine;

struct Scenario {
  const char* file;
  // A refused action is logged with its line in the file, comments counted.
  std::vector<LogLine> logged;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.file;
}

class WheelScript : public ::testing::TestWithParam<Scenario> {};

const Scenario kScenarios[] = {
    {"respin_for_a_video.script", {{"totalRange : 100", 2}, {"Reward : ", 2, true}}},
    {"hidden_respin.script",
     {{"Reward : ", 1, true}, {"script line 5: press: no active button named respinButton"}}},
};

TEST_P(WheelScript, PlaysAndEveryExpectHolds) {
  const Scenario& s = GetParam();
  const auto dir = test::FreshTestDir("wheel");
  test::HeadlessRun run = test::FreshScenarioRun("game/wheel", s.file, dir);
  // From the preload scene, as a new game starts.
  run.scene.clear();
  run.seed = 5;
  test::ExpectLogLines(test::PlayHeadless(run), s.logged);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WheelScript, ::testing::ValuesIn(kScenarios),
                         test::ScenarioFileStem<Scenario>);

}  // namespace
}  // namespace pitfolk

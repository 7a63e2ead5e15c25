// The crowd and the fleeing agent as the headless app plays them from the start of a new game:
// each scenario is a script file in scripts/ (the finger in screen pixels, held agents, calls
// of the controller's operations, and `expect` lines for what the report then shows). This
// runner plays each file in its scene and cohort and fails when an expect does not hold; what
// a report does not hold (the log, a countdown to a step's rounding) is checked here.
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
using test::NearField;

struct Scenario {
  const char* file;
  const char* scene;   // "" for the preload scene, as a new game starts
  const char* cohort;  // null for none given
  std::uint64_t seed;
  // A refused action is logged with its line in the file, comments counted.
  std::vector<LogLine> logged;
  std::vector<NearField> near;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.file;
}

class PopulationScript : public ::testing::TestWithParam<Scenario> {};

constexpr const char* kFleeingCohort = "AB12 Special Guy - iOS";

const Scenario kScenarios[] = {
    // Switched on at 0.5 s: the alert at 30.5 s, 120 s less the 3.5 s since then at 34 s.
    {"fleeing_schedule.script",
     "",
     kFleeingCohort,
     9,
     {},
     {{"fleeingStickmanCurrentCooldown", 116.5, 0.05}}},
    {"fleeing_launch_called.script", "", "", 9, {}, {}},
    {"hold_agent_into_the_pit.script", "Main", nullptr, 3, {}, {}},
    {"swipe_flicks_agents_in.script", "Main_Cats", nullptr, 3, {}, {}},
    {"no_internet_pop_up.script", "Main_Cats", nullptr, 3, {}, {}},
    {"release_over_the_tutorial.script", "Main", nullptr, 3, {}, {}},
    {"hold_agent_without_a_field.script",
     "Demo",
     nullptr,
     3,
     {{"script line 3: hold-agent", 1, true}},
     {}},
};

TEST_P(PopulationScript, PlaysAndEveryExpectHolds) {
  const Scenario& s = GetParam();
  const auto dir = test::FreshTestDir("population");
  test::HeadlessRun run = test::FreshScenarioRun("game/population", s.file, dir);
  run.scene = s.scene;
  run.seed = s.seed;
  if (s.cohort != nullptr) run.cohort = s.cohort;
  const auto r = test::PlayHeadless(run);
  test::ExpectLogLines(r, s.logged);
  test::ExpectNearFields(r, s.near);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PopulationScript, ::testing::ValuesIn(kScenarios),
                         test::ScenarioFileStem<Scenario>);

}  // namespace
}  // namespace pitfolk

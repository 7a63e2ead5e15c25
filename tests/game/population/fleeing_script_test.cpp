// The fleeing event as a script plays it through the whole headless game: switched on, launched
// by the controller's schedule in a cohort that has it, and the first-time pointer with its flag.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/headless_run.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

class FleeingScript : public ::testing::Test {
 protected:
  nlohmann::json Run(const std::string& script, double seconds, const char* cohort) {
    dir = test::FreshTestDir("population");
    test::HeadlessRun run;
    run.script = script;
    run.seconds = seconds;
    run.workDir = dir;
    run.dataDir = dir / "data";
    run.scene.clear();
    run.seed = 9;
    run.cohort = cohort;
    run.reportToFile = true;
    return test::PlayHeadless(run);
  }
  fs::path dir;
};

constexpr const char* kSwitchOn =
    "0.2 call MainSceneManager.OnNextButtonTutoClicked\n"
    "0.5 call MainSceneManager.ActivateFleeingStickmanRoutine\n";

TEST_F(FleeingScript, TheScheduleLaunchesThirtySecondsIntoAGameOfAFleeingCohort) {
  // 30 s after the start: the alert; 3 s later the first agent stands under the pointer.
  const auto during = Run(kSwitchOn, 31.0, "AB12 Special Guy - iOS");
  EXPECT_EQ(during["fields"]["isFleeingStickmanActivated"], true);
  EXPECT_EQ(during["active"]["fleeingAlertUI"], true);
  EXPECT_EQ(during["fields"]["fleeingStickmen"], 0);

  const auto after = Run(kSwitchOn, 34.0, "AB12 Special Guy - iOS");
  EXPECT_EQ(after["active"]["fleeingAlertUI"], false);
  EXPECT_EQ(after["fields"]["fleeingStickmen"], 1);
  EXPECT_EQ(after["fields"]["firstSpawned"], true);
  EXPECT_EQ(after["store"]["FirstFleeingStickmanSpawned"], 1);
  EXPECT_EQ(after["active"]["firstTimeTuto"], true);
  // The next one is a full wait (the scene's 120 s) after the launch.
  EXPECT_GT(after["fields"]["fleeingStickmanCurrentCooldown"].get<double>(), 110.0);
}

TEST_F(FleeingScript, ALaunchCalledAtOnceNeedsNoCohort) {
  const auto r =
      Run("0.2 call MainSceneManager.OnNextButtonTutoClicked\n"
          "1 call MainSceneManager.StartFleeingStickman\n"
          "5 call FleeingStickmanController.StopFleeingRoutine\n",
          6.0, "");
  EXPECT_EQ(r["fields"]["isFleeingStickmanActivated"], false);
  EXPECT_EQ(r["fields"]["fleeingStickmen"], 1);
  EXPECT_EQ(r["active"]["firstTimeTuto"], false);
  EXPECT_EQ(r["active"]["wheelScreen"], false) << "nothing caught";
}

}  // namespace
}  // namespace pitfolk

// Scenarios as a script plays them, through the whole headless game: the finger in screen pixels.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/headless_run.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

class Script : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshTestDir("population"); }
  nlohmann::json Run(const std::string& script, double seconds, const std::string& scene = "Main") {
    test::HeadlessRun run;
    run.script = script;
    run.seconds = seconds;
    run.workDir = dir;
    run.dataDir = dir / "data";
    run.scene = scene;
    run.seed = 3;
    run.reportToFile = true;
    return test::PlayHeadless(run);
  }
  fs::path dir;
};

TEST_F(Script, HoldAgentSendsTheCrowdIntoThePit) {
  const auto r = Run("0.2 call MainSceneManager.OnNextButtonTutoClicked\n0.5 hold-agent 4\n", 7.0);
  const auto& f = r["fields"];
  const int gone = 150 - f["listStickmanInGame"].get<int>();
  EXPECT_GE(gone, 3);
  EXPECT_EQ(f["numStickmanKilled"].get<int>(), 1 + gone);
  EXPECT_EQ(f["Pool.list"].get<int>(), gone);
  EXPECT_EQ(r["store"]["atLeastOneKilled"], 1);
  EXPECT_EQ(r["active"]["handUI"], false);
  EXPECT_EQ(f["fingerTouching"], false);
}

TEST_F(Script, ASwipeAcrossTheCrowdFlicksAgentsIn) {
  // The crowd's front row, behind the pit's back edge, is at y 491 on a 540 x 960 screen, x 237
  // to 303 from one side of the pit to the other. In "Main_Cats" the first release unblocks play.
  const auto r =
      Run("0.2 down 270 491\n0.3 up\n"
          "1 hold 270 491 2\n"
          "3.5 swipe 237 495 303 495 0.2\n",
          6.0, "Main_Cats");
  EXPECT_GT(r["fields"]["numStickmanKilled"].get<int>(), 1);
  EXPECT_EQ(r["store"]["atLeastOneKilled"], 1);
}

TEST_F(Script, AReleaseOverTheNoInternetPopUpClosesItOnceTheNetworkIsBack) {
  // The first release, on the field, finds no network; the pop-up then covers the screen and
  // takes every finger, yet the next release still checks again.
  const std::string blocked = "0.2 network off\n0.3 down 270 491\n0.4 up\n";
  auto r = Run(blocked, 0.8, "Main_Cats");
  ASSERT_EQ(r["active"]["InternetErrorPopUp"], true);
  EXPECT_EQ(r["fields"]["gameHasStarted"], false);

  fs::remove_all(dir / "data");
  r = Run(blocked + "1.0 network on\n1.1 down 270 491\n1.2 up\n", 2.0, "Main_Cats");
  EXPECT_EQ(r["active"]["InternetErrorPopUp"], false);
  EXPECT_EQ(r["fields"]["gameHasStarted"], true);
}

TEST_F(Script, AReleaseOverTheTutorialScreenUnblocksInput) {
  const auto r = Run("0.5 down 270 491\n0.6 up\n", 1.0);
  ASSERT_EQ(r["active"]["TutoUI"], true) << "the tutorial screen stays until its button";
  EXPECT_EQ(r["fields"]["gameHasStarted"], true);
}

TEST_F(Script, HoldAgentWithoutAFieldIsLoggedNotFatal) {
  const auto r = Run("0.5 hold-agent 1\n", 1.0, "Demo");
  const std::string log = r["log"].dump();
  EXPECT_NE(log.find("script line 1: hold-agent"), std::string::npos) << log;
}

}  // namespace
}  // namespace pitfolk

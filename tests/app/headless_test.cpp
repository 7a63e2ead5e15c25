// The headless app itself: a seed and a script repeat the same report, a script's problems are
// logged, not fatal, and the command line refuses what it cannot run. The start and time away
// as scenarios are in headless_script_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/game_session.h"
#include "support/headless_run.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

class Headless : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshTestDir("app"); }
  // Runs the game headless with a script in a fresh data folder; returns the report.
  nlohmann::json Run(const std::string& script, const std::string& sub, double seconds = 5.0,
                     const std::string& scene = "Demo") {
    // Each run gets its own subfolder, so a second run in the same test does not start from the
    // save of the first.
    const fs::path data = dir / sub;
    fs::create_directories(data);
    test::HeadlessRun run;
    run.script = script;
    run.seconds = seconds;
    run.workDir = run.dataDir = data;
    run.scene = scene;
    return test::PlayHeadless(run);
  }
  fs::path dir;
};

TEST_F(Headless, SameSeedAndScriptGiveTheSameReport) {
  const std::string script = "0.5 press TapButton\n1 down 270 144\n1.2 up\n2 press TapButton\n";
  const auto a = Run(script, "a");
  const auto b = Run(script, "b");
  // The whole reports are compared although the runs used different folders, so nothing in a
  // report may depend on the folder's name.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a["scene"], "Demo");
  // The press at 0.5, the touch from 1 to 1.2 and the press at 2 make three clicks; the touch
  // counts only if 270 144 hits the button.
  EXPECT_EQ(a["fields"]["clicks"], 3) << "two presses and one tap on the button";
  EXPECT_EQ(a["fields"]["ticks"], 3);
  EXPECT_EQ(a["labels"]["counterText"], "3 ticks, 3 taps");
  EXPECT_NEAR(a["gameSeconds"].get<double>(), 5.0, 1e-3);
}

TEST_F(Headless, TheWholeGameRepeatsForTheSameSeedAndScript) {
  // Start-up through the preload scene, physics, the finger and a purchase attempt.
  const std::string script =
      "0.5 press TutoNextButton\n1 hold-agent 4\n6 press shopButton\n6.5 press buyCoupleButton\n";
  // An empty scene name leaves the choice to the game's own start, which has to arrive in Main.
  const auto a = Run(script, "a", 8.0, "");
  const auto b = Run(script, "b", 8.0, "");
  EXPECT_EQ(a["scene"], "Main");
  // Guards the comparison below: two runs in which the finger did nothing would be equal as well.
  EXPECT_GT(a["fields"]["numStickmanKilled"].get<std::uint64_t>(), 1u);
  EXPECT_EQ(a, b);
}

TEST_F(Headless, ProblemsDuringTheRunAreLoggedNotFatal) {
  const auto r = Run("1 press NoSuchButton\n2 hold-agent 1\n", "c", 3.0);
  const std::string log = r["log"].dump();
  EXPECT_NE(log.find("script line 1: press: no active button named NoSuchButton"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("script line 2: hold-agent"), std::string::npos) << log;
}

// Calls the parser directly, without starting a game. A refusal is a command of kind Exit that
// carries status 2 and the message, so the caller has both to hand on.
TEST(CommandLine, RefusesMalformedOptions) {
  struct Case {
    std::vector<const char*> argv;
    const char* expected;
  };
  // The first row with -1 seconds has an empty expected text, which find locates at position 0 in
  // whatever message comes, so that row checks only the kind and the status. The later row with
  // the same words checks the message.
  const Case cases[] = {
      {{"pitfolk", "--headless"}, "a headless run needs --seconds"},
      {{"pitfolk", "--headless", "--seconds", "1", "--screen", "big"}, "--screen: expected WxH"},
      {{"pitfolk", "--headless", "--seconds", "1", "--seed", "-3"}, "--seed: not a whole number"},
      {{"pitfolk", "--headless", "--seconds", "1", "--now", "tomorrow"}, "--now: expected"},
      {{"pitfolk", "--headless", "--seconds", "-1"}, ""},
      {{"pitfolk", "--report", "-"}, "--report needs a headless run"},
      {{"pitfolk", "--headless", "--seconds", "1", "--screenshot", "a.png"}, "different commands"},
      {{"pitfolk", "--demo", "pacman"}, "the only demo is large-number"},
      {{"pitfolk", "--headless", "--seconds", "nan"}, "--seconds: expected game seconds"},
      {{"pitfolk", "--headless", "--seconds", "1e300"}, "--seconds: expected game seconds"},
      {{"pitfolk", "--headless", "--seconds", "inf"}, "--seconds: expected game seconds"},
      {{"pitfolk", "--headless", "--seconds", "-1"}, "--seconds: expected game seconds"},
      {{"pitfolk", "--headless", "--seconds", "1", "--data-dir", ""}, "--data-dir: needs a folder"},
  };
  for (const auto& c : cases) {
    // The vector holds no null pointer after its last word, unlike the argv of main, so the parser
    // has to stop at the count it is given.
    const Command command = CommandLine::Parse(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(command.kind, Command::Kind::Exit) << c.expected;
    EXPECT_EQ(command.exitCode, 2);
    EXPECT_NE(command.message.find(c.expected), std::string::npos) << command.message;
  }
  const char* ok[] = {"pitfolk", "--headless",           "--seconds", "2", "--screen", "720x1280",
                      "--now",   "2026-12-22T10:00:00Z", "--seed",    "99"};
  // The 10 is the number of words in the array above and must change with it.
  const Command command = CommandLine::Parse(10, ok);
  ASSERT_EQ(command.kind, Command::Kind::Run) << command.message;
  const AppOptions& o = command.app;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.screenWidth, 720);
  EXPECT_EQ(o.seed, 99u);
  // 1797933600 is 2026-12-22T10:00:00Z in Unix seconds: 1767225600 for the start of 2026, plus 355
  // days of 86400 and 10 hours of 3600.
  EXPECT_DOUBLE_EQ(*o.nowUnixSeconds, 1797933600.0);
}

TEST(CommandLine, DevelopmentKeysAreOffUnlessAskedFor) {
  for (const bool dev : {false, true}) {
    std::vector<const char*> argv = {"pitfolk"};
    if (dev) argv.push_back("--dev");
    const Command command = CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
    // Without --headless the command is of kind Play, not Run, and --dev must change nothing but
    // the keys.
    ASSERT_EQ(command.kind, Command::Kind::Play) << command.message;
    EXPECT_EQ(command.app.devKeys, dev);
  }
}

TEST_F(Headless, UnwritableDataFolderIsAClearFailure) {
  // A folder cannot be made below a regular file, whoever runs the test; permission bits would not
  // stop the root user.
  const fs::path file = dir / "not-a-folder";
  std::ofstream(file) << "x";
  AppOptions o;
  o.headless = true;
  o.seconds = 1;
  o.dataDir = (file / "inside").string();
  std::ostringstream out, err;
  // The failure has to come back as status 1 with a message on the error stream; an exception
  // would fail the test.
  EXPECT_EQ(RunHeadless(o, out, err), 1);
  EXPECT_NE(err.str().find("pitfolk: "), std::string::npos);
}

}  // namespace
}  // namespace pitfolk

#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/state/scene_names.h"
#include "platform/clock.h"

namespace pitfolk {
namespace {
// About 115 days of game time: more than any run needs, and the frame count stays exact.
constexpr double kMaxSeconds = 1e7;
}  // namespace

CommandLine::Outcome CommandLine::Parse(int argc, const char* const* argv, AppOptions& options,
                                        int& exitCode, std::string& message) {
  CLI::App app{"Pitfolk: hold a finger on the crowd, fill the pit, reach seven billion."};
  app.set_version_flag("--version", "pitfolk 0.1");
  std::string screen;
  std::string now;
  std::string seedText;
  std::string cohort;
  app.add_flag("--headless", options.headless, "Run without a window, as fast as the CPU allows");
  std::string secondsText;
  app.add_option("--seconds", secondsText, "Game seconds to run (headless, screenshot)");
  app.add_option("--data-dir", options.dataDir, "Folder of the save store and the log");
  app.add_option("--seed", seedText, "Seed of the random source");
  app.add_option("--cohort", cohort, "A/B cohort text, as the publisher services would send it");
  app.add_option("--screen", screen, "Screen size WxH in pixels");
  app.add_option("--script", options.scriptPath, "Script of timed actions (headless)")
      ->check(CLI::ExistingFile);
  app.add_option("--report", options.reportPath, "Write the JSON report to FILE, or - for stdout");
  app.add_option("--now", now, "UTC start time, ISO-8601 (headless clock)");
  app.add_option("--screenshot", options.screenshotPath, "Save the last frame as PNG and exit");
  app.add_option("--assets", options.assetsDir,
                 "Folder holding scenes/ (default: the built-in one)");
  app.add_option(
      "--scene", options.scene,
      "Start in this scene instead of the preload scene (LargeNumberDemo: the big-number demo)");
  app.add_flag("--show-fps", options.showFps, "Draw a frame counter (window)");
  app.add_flag("--dev", options.devKeys,
               "Development keys in the window: space and w win at once, h toggles the HUD");
  std::string demo;
  app.add_option("--demo", demo, "Open a demo screen instead of the game: large-number");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = e.get_exit_code();
    if (exitCode == 0) {
      message = app.help();
      if (e.get_name() == "CallForVersion") message = "pitfolk 0.1\n";
      return Outcome::Exit;
    }
    message = std::string(e.what()) + "\nRun with --help for the options.";
    exitCode = 2;
    return Outcome::Exit;
  }
  auto fail = [&](const std::string& text) {
    message = text;
    exitCode = 2;
    return Outcome::Exit;
  };
  if (app.count("--seconds") > 0) {
    // Read here rather than by the parser, which lets nan and huge values through.
    errno = 0;
    char* end = nullptr;
    const double seconds = std::strtod(secondsText.c_str(), &end);
    if (secondsText.empty() || end != secondsText.c_str() + secondsText.size() || errno != 0 ||
        !std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxSeconds) {
      return fail("--seconds: expected game seconds from 0 to 10000000, got " + secondsText);
    }
    options.seconds = seconds;
  }
  if (app.count("--data-dir") > 0 && options.dataDir.empty()) {
    return fail("--data-dir needs a folder");
  }
  if (!seedText.empty()) {
    try {
      std::size_t used = 0;
      options.seed = std::stoull(seedText, &used);
      if (used != seedText.size() || seedText[0] == '-')
        return fail("--seed: not a whole number: " + seedText);
    } catch (const std::exception&) {
      return fail("--seed: not a whole number: " + seedText);
    }
  }
  if (!cohort.empty()) options.cohort = cohort;
  if (!demo.empty()) {
    if (demo != "large-number") return fail("--demo: the only demo is large-number, got " + demo);
    options.scene = scene_names::kLargeNumberDemo;
  }
  if (options.headless && !options.screenshotPath.empty()) {
    return fail("--screenshot draws a window; it cannot be combined with --headless");
  }
  if (!screen.empty()) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(screen.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 ||
        w > 16384 || h > 16384) {
      return fail("--screen: expected WxH with sizes from 16 to 16384, got " + screen);
    }
    options.screenWidth = w;
    options.screenHeight = h;
    options.screenGiven = true;
  }
  if (!now.empty()) {
    double t = 0;
    if (!Clock::ParseIso8601(now.c_str(), t)) {
      return fail("--now: expected an ISO-8601 UTC time such as 2026-12-22T10:00:00Z, got " + now);
    }
    options.nowUnixSeconds = t;
  }
  if (options.headless && options.seconds <= 0.0) {
    return fail("--headless needs --seconds S (game seconds to run)");
  }
  if (!options.screenshotPath.empty() && options.seconds <= 0.0) {
    return fail("--screenshot needs --seconds S");
  }
  if (!options.headless && !options.reportPath.empty()) return fail("--report needs --headless");
  if (!options.headless && options.screenshotPath.empty() && !options.scriptPath.empty()) {
    return fail("--script needs --headless or --screenshot");
  }
  return Outcome::Run;
}

}  // namespace pitfolk

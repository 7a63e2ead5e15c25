#pragma once
// Plays the game headless from a script, as `pitfolk --headless` does, and returns its report.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/game_session.h"

namespace pitfolk::test {

struct HeadlessRun {
  std::string script;
  // A script file to play in place of `script`.
  std::filesystem::path scriptFile;
  double seconds = 5.0;
  // Holds the script (and the report file); the store lives in dataDir.
  std::filesystem::path workDir;
  std::filesystem::path dataDir;
  std::string scene = "Main";
  std::uint64_t seed = 7;
  std::optional<std::string> cohort;
  // 2026-12-22 10:00:00 UTC, so reports repeat.
  double nowUnixSeconds = 1797933600.0;
  // Through --report FILE rather than standard output.
  bool reportToFile = false;
};

inline nlohmann::json PlayHeadless(const HeadlessRun& run) {
  std::filesystem::path scriptFile = run.scriptFile;
  if (scriptFile.empty()) {
    scriptFile = run.workDir / "script.txt";
    std::ofstream(scriptFile) << run.script;
  }
  AppOptions o;
  o.headless = true;
  o.seconds = run.seconds;
  o.dataDir = run.dataDir.string();
  o.seed = run.seed;
  o.nowUnixSeconds = run.nowUnixSeconds;
  o.scriptPath = scriptFile.string();
  o.reportPath = run.reportToFile ? (run.workDir / "report.json").string() : "-";
  o.scene = run.scene;
  o.cohort = run.cohort;
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(o, out, err), 0) << err.str();
  if (!run.reportToFile) return nlohmann::json::parse(out.str());
  std::ifstream in(run.workDir / "report.json");
  return nlohmann::json::parse(in);
}

}  // namespace pitfolk::test

#pragma once
// What a scenario runner checks beside a script's own expect lines: the lines of the report's
// log and the events the local publisher services wrote, neither of which a report field holds.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "publisher_services/local_publisher_services.h"
#include "support/headless_run.h"

namespace pitfolk::test {

// A scenario's script file: tests/<folder>/scripts/<file> in the source tree.
inline std::filesystem::path ScenarioScript(const std::string& folder, const std::string& file) {
  return std::filesystem::path(PITFOLK_SOURCE_DIR) / "tests" / folder / "scripts" / file;
}

// A run of a scenario file on a fresh data folder, workDir/data, with the report through a file.
// The file's own quit line ends it; the seconds are only a bound.
inline HeadlessRun FreshScenarioRun(const std::string& folder, const std::string& file,
                                    const std::filesystem::path& workDir) {
  HeadlessRun run;
  run.scriptFile = ScenarioScript(folder, file);
  run.seconds = 600.0;
  run.workDir = workDir;
  run.dataDir = workDir / "data";
  run.reportToFile = true;
  return run;
}

// The save a scenario plays on: `write` fills the store in dataDir before the run opens it.
inline void SeedSave(const std::filesystem::path& dataDir,
                     const std::function<void(KeyValueStore&)>& write) {
  std::filesystem::create_directories(dataDir);
  Log log;
  log.SetEchoToStderr(false);
  auto opened = KeyValueStore::Open(dataDir.string(), log);
  ASSERT_TRUE(opened.ok()) << opened.error;
  write(*opened.store);
}

// A scenario's test name: its file's name without the ending.
template <typename Scenario>
std::string ScenarioFileStem(const ::testing::TestParamInfo<Scenario>& p) {
  const std::string name = p.param.file;
  return name.substr(0, name.find('.'));
}

// A line the log must hold `times` times: the whole line, or with `prefix` its beginning.
struct LogLine {
  const char* text;
  int times = 1;
  bool prefix = false;
};

inline int CountLogLines(const nlohmann::json& report, const LogLine& want) {
  int n = 0;
  for (const auto& line : report["log"]) {
    const std::string l = line.get<std::string>();
    n += (want.prefix ? l.rfind(want.text, 0) == 0 : l == want.text) ? 1 : 0;
  }
  return n;
}

inline void ExpectLogLines(const nlohmann::json& report, const std::vector<LogLine>& lines) {
  for (const LogLine& want : lines) {
    EXPECT_EQ(CountLogLines(report, want), want.times)
        << "log lines " << (want.prefix ? "starting with " : "") << "'" << want.text << "'\n"
        << report["log"].dump(1);
  }
}

// The services' events of one name, in the order they were written.
inline std::vector<nlohmann::json> ServiceEvents(const std::filesystem::path& dataDir,
                                                 const std::string& name) {
  std::vector<nlohmann::json> found;
  std::ifstream in(dataDir / LocalPublisherServices::kEventsFileName);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == name) found.push_back(j);
  }
  return found;
}

// Events of one name the run must have written: one for each entry of `at` (its game seconds,
// to a frame's rounding; a negative entry is not checked), each holding every member of `has`
// (a JSON object's text) and, when named, a member `above0` with a number above 0.
struct ServiceEvent {
  const char* name;
  std::vector<double> at;
  const char* has = "{}";
  const char* above0 = nullptr;
};

inline void ExpectServiceEvents(const std::filesystem::path& dataDir,
                                const std::vector<ServiceEvent>& events) {
  for (const ServiceEvent& want : events) {
    const auto found = ServiceEvents(dataDir, want.name);
    EXPECT_EQ(found.size(), want.at.size()) << "events named " << want.name;
    if (found.size() != want.at.size()) continue;
    const auto has = nlohmann::json::parse(want.has);
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (want.at[i] >= 0.0) {
        EXPECT_NEAR(found[i]["gameSeconds"].get<double>(), want.at[i], 1e-3)
            << want.name << " " << i;
      }
      for (const auto& [key, value] : has.items()) {
        EXPECT_EQ(found[i][key], value) << want.name << " " << i << " " << key;
      }
      if (want.above0 != nullptr) {
        EXPECT_GT(found[i].value(want.above0, 0.0), 0.0) << want.name << " " << i;
      }
    }
  }
}

// A report field checked to a tolerance, where an expect line would hold a frame's rounding.
struct NearField {
  const char* key;  // under "fields", or "gameSeconds"
  double value;
  double within;
};

inline void ExpectNearFields(const nlohmann::json& report, const std::vector<NearField>& near) {
  for (const NearField& want : near) {
    const std::string key = want.key;
    const auto& actual = key == "gameSeconds" ? report["gameSeconds"] : report["fields"][key];
    ASSERT_TRUE(actual.is_number()) << key << ": " << actual.dump();
    EXPECT_NEAR(actual.get<double>(), want.value, want.within) << key;
  }
}

}  // namespace pitfolk::test

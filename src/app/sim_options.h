#pragma once
// What `pitfolk sim` is asked: which ways of playing, in which cohorts, with how many seeds,
// for how long, with which scene values, and where the results go.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/state/cohort_name.h"
#include "scenes/scene_override.h"

namespace CLI {
class App;
}

namespace pitfolk {

// How the simulated player plays (see sim_bot.h).
enum class SimStrategy { Idle, Finger, Greedy, Ads, Checkin };

struct SimOptions {
  std::vector<SimStrategy> strategies;
  // Every combination of a strategy, a cohort and a seed is one game.
  std::vector<CohortName> cohorts = {CohortName::Control};
  std::uint64_t until = 7000000000ULL;
  // Game hours after which a player stops, goal reached or not.
  double hours = 24.0 * 365.0;
  bool untilGiven = false;
  bool hoursGiven = false;
  // The first seed and how many: seed, seed + 1, ...
  std::uint64_t seed = 1;
  int seeds = 1;
  // Games played at once in child processes; 0: one per core.
  int jobs = 0;
  // Scene values changed for every game of the run (--set TABLE.KEY=VALUE).
  std::vector<SceneOverride> sets;
  std::string csvPath;
  std::string plotPath;
  // The report folder: every game's CSV under games/, the tables and the page.
  std::string reportDir;
  // Only one CSV per game into this folder (the child processes and the jobs file use it).
  std::string gamesDir;
  // Writes one `pitfolk sim` command per game instead of playing them.
  std::string jobsFile;
  // Where each player's save folder is made (and removed); empty: the system's temporary folder.
  std::string dataRoot;

  // The number of games asked for.
  [[nodiscard]] std::size_t GameCount() const {
    return strategies.size() * cohorts.size() * static_cast<std::size_t>(seeds);
  }
  // The --set values as one text ("a.b=1;c.d=2"), empty for the shipped scene.
  [[nodiscard]] std::string Variant() const;
};

[[nodiscard]] const char* SimStrategyName(SimStrategy strategy);
[[nodiscard]] bool SimStrategyFromName(const std::string& name, SimStrategy& strategy);
// The cohort of its enumeration name ("AB13MovingHole"); false for any other text.
[[nodiscard]] bool SimCohortFromName(const std::string& name, CohortName& cohort);
// The text the publisher services send for a cohort, none for Control.
[[nodiscard]] std::optional<std::string> SimCohortText(CohortName cohort);

// `pitfolk sim merge DIR... --report OUT`.
struct SimMergeOptions {
  std::vector<std::string> dirs;
  std::string reportDir;
};

// The options of `pitfolk sim`, each read into OPTIONS and checked as the line is parsed (a bad
// value throws the parser's validation error with a message naming the option), so they take
// `--opt value` and `--opt=value` alike.
void AddSimOptions(CLI::App& sim, SimOptions& options);
// The checks that need the whole line, once it is parsed; false with a message.
bool FinishSimOptions(SimOptions& options, std::string& message);

class SimCommandLine {
 public:
  // False with a message for the player on a malformed line; `help` set for --help.
  static bool Parse(const std::vector<std::string>& args, SimOptions& options, bool& help,
                    std::string& message);
  static bool ParseMerge(const std::vector<std::string>& args, SimMergeOptions& options, bool& help,
                         std::string& message);
  [[nodiscard]] static std::string Usage();

  // The pieces of a line, each false with a message naming the bad word.
  static bool ParseStrategies(const std::string& text, std::vector<SimStrategy>& out,
                              std::string& message);
  // Cohort names ("Control,AB11FeverX2"), the services' texts, or "all".
  static bool ParseCohorts(const std::string& text, std::vector<CohortName>& out,
                           std::string& message);
};

}  // namespace pitfolk

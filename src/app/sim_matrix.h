#pragma once
// Every combination of strategy, cohort and seed that a `pitfolk sim` line asks for, played
// J at a time in child processes (each game its own process: its own memory, its own CPU
// figure), or written out as one `pitfolk sim` command per game for other machines.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim_options.h"

namespace pitfolk {

struct SimGameSpec {
  CohortName cohort = CohortName::Control;
  SimStrategy strategy = SimStrategy::Idle;
  std::uint64_t seed = 1;
};

class SimMatrix {
 public:
  // Cohort by cohort, strategy by strategy, seed by seed.
  [[nodiscard]] static std::vector<SimGameSpec> Games(const SimOptions& options);
  // The cores this process may use.
  [[nodiscard]] static int Cores();

  // Plays every game, options.jobs at a time (0: Cores()), each writing its CSV into
  // `gamesDir`; one progress line per finished game on `out` (cohort, strategy, seed, where it
  // got, wall and CPU time, memory) with a running count. False when a game failed.
  static bool Run(const SimOptions& options, const std::string& gamesDir, std::ostream& out,
                  std::ostream& err);

  // The command that plays one game on its own and writes its CSV into `gamesDir`.
  [[nodiscard]] static std::string Command(const SimGameSpec& game, const SimOptions& options,
                                           const std::string& gamesDir);
  // One Command per game, a line each.
  static bool WriteJobsFile(const SimOptions& options, const std::string& path,
                            const std::string& gamesDir, std::string& error);
};

}  // namespace pitfolk

#pragma once
// What `pitfolk sim` is asked: which ways of playing, for how long, and where the results go.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pitfolk {

// How the simulated player plays (see sim_bot.h).
enum class SimStrategy { Idle, Finger, Greedy, Ads };

struct SimOptions {
  std::vector<SimStrategy> strategies;
  std::optional<std::string> cohort;  // none: the publisher services assign none (control)
  std::uint64_t until = 7000000000ULL;
  // Game hours after which a player stops, goal reached or not.
  double hours = 24.0 * 365.0;
  bool untilGiven = false;
  bool hoursGiven = false;
  std::uint64_t seed = 1;
  std::string csvPath;
  std::string plotPath;
  // Where each player's save folder is made (and removed); empty: the system's temporary folder.
  std::string dataRoot;
};

[[nodiscard]] const char* SimStrategyName(SimStrategy strategy);

class SimCommandLine {
 public:
  // False with a message for the player on a malformed line; `help` set for --help.
  static bool Parse(const std::vector<std::string>& args, SimOptions& options, bool& help,
                    std::string& message);
  [[nodiscard]] static std::string Usage();
};

}  // namespace pitfolk

#pragma once
// The results of simulated players: a table of when each objective was reached, the samples
// as CSV, and population over time drawn as SVG on a log scale.
#include <ostream>
#include <string>
#include <vector>

#include "app/sim_bot.h"

namespace pitfolk {

class SimReport {
 public:
  // "3d 04h 05m", "12m 30s".
  [[nodiscard]] static std::string Duration(double seconds);
  static void PrintTable(const SimResult& result, std::ostream& out);
  static void WriteCsv(const std::vector<SimResult>& results, std::ostream& out);
  static void WriteSvg(const std::vector<SimResult>& results, std::ostream& out);
};

}  // namespace pitfolk

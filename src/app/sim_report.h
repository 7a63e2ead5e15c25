#pragma once
// The results of simulated players: a table of when each objective was reached, the samples
// as CSV, and the balancing report folder (its tables and the page with the plots).
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim_bot.h"

namespace pitfolk {

class SimReport {
 public:
  // "3d 04h 05m", "12m 30s".
  [[nodiscard]] static std::string Duration(double seconds);
  // "7,000,000,000"; "7B", "1.5K".
  [[nodiscard]] static std::string Count(std::uint64_t n);
  [[nodiscard]] static std::string Short(std::uint64_t n);
  // Text for an HTML or SVG page; a CSV field, quoted when it holds a comma, quote or newline.
  [[nodiscard]] static std::string Escape(const std::string& text);
  [[nodiscard]] static std::string CsvField(const std::string& text);
  static void PrintTable(const SimResult& result, std::ostream& out);
  static void WriteCsv(const std::vector<SimResult>& results, std::ostream& out);
  // Population over game time, one band per cohort and strategy.
  static void WriteSvg(const std::vector<SimResult>& results, std::ostream& out);

  // Into DIR, beside the games/ folder of game files: summary.csv (the table, a row per group and
  // milestone), table.txt (the same as text) and report.html (the tables and the plots). Nothing in
  // them depends on how or where the games were played, so the same games give the same files.
  static bool WriteFolder(const std::vector<SimResult>& games, const std::string& dir,
                          std::string& error);
  static void WritePage(const std::vector<SimResult>& games, std::ostream& out);
};

}  // namespace pitfolk

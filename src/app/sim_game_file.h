#pragma once
// One simulated game as a CSV file: who played (cohort, strategy, seed, scene values), why it
// ended, its samples, its purchases and videos, and when it reached each milestone. The
// balancing report is built from these files only, whether the games ran here, in child
// processes or on other machines, so the same games give the same report.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim_bot.h"

namespace pitfolk {

class SimGameFile {
 public:
  // "Control-greedy-3.csv".
  [[nodiscard]] static std::string FileName(const SimResult& game);
  static void WriteHeader(std::ostream& out);
  // The rows of one game (no header).
  static void WriteRows(const SimResult& game, std::ostream& out);
  // One game's file: header and rows. False with `error` naming `name` and the line.
  static bool Read(std::istream& in, const std::string& name, SimResult& game, std::string& error);

  // Writes FOLDER/FileName(game) through a temporary name, so a reader never sees half a file.
  static bool Save(const SimResult& game, const std::string& folder, std::string& error);
  // Every *.csv game file of the folders (and of their games/ subfolders), sorted the report's
  // way: scene values, cohort, strategy, seed. False on an unreadable file or a game found twice.
  static bool LoadAll(const std::vector<std::string>& folders, std::vector<SimResult>& games,
                      std::string& error);
};

}  // namespace pitfolk

#pragma once
// The games of a balancing run gathered by scene values, cohort and strategy, with the
// median, lowest and highest time to each milestone over the seeds, and each cohort's median
// against Control's.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/sim_bot.h"

namespace pitfolk {

// Over the seeds of a group; a seed that did not get there counts as never (infinity), so a
// median is finite only when at least half the seeds arrived and the highest only when all did.
struct SimSpread {
  int reached = 0;
  int games = 0;
  double median = std::numeric_limits<double>::infinity();
  double lowest = std::numeric_limits<double>::infinity();
  double highest = std::numeric_limits<double>::infinity();

  static SimSpread Of(std::vector<double> values);

  // The median alone when the seeds agree, else "median" + open + "lowest" + dash + "highest"
  // + close: as times ("never" past the end) or as counts (`missing` for none).
  [[nodiscard]] std::string Times(const char* open, const char* dash, const char* close) const;
  [[nodiscard]] std::string Counts(const char* open, const char* dash, const char* close,
                                   const char* missing) const;
};

struct SimGroupMilestone {
  std::uint64_t population = 0;
  bool objective = true;
  SimSpread game;  // game time, time away included
  SimSpread play;  // time with the game open
  // This cohort's median game time over Control's, same scene values and strategy; 0 when
  // either is missing or never reached.
  double vsControl = 0.0;
};

struct SimGroup {
  std::string variant;
  CohortName cohort = CohortName::Control;
  SimStrategy strategy = SimStrategy::Idle;
  std::vector<const SimResult*> games;  // by seed
  std::vector<SimGroupMilestone> milestones;
  SimSpread finalPopulation;
  SimSpread endGame;  // game time at the end
  SimSpread endPlay;
  SimSpread purchases;
  SimSpread videos;
  // "3 goal", "2 stalled, 1 hours".
  std::string stops;
};

class SimSummary {
 public:
  // `games` sorted by scene values, cohort, strategy and seed (SimGameFile::LoadAll's order).
  explicit SimSummary(const std::vector<SimResult>& games);

  [[nodiscard]] const std::vector<SimGroup>& groups() const { return groups_; }
  // The largest objective of the games: the goal line.
  [[nodiscard]] std::uint64_t goal() const { return goal_; }
  [[nodiscard]] const SimGroup* Find(const std::string& variant, CohortName cohort,
                                     SimStrategy strategy) const;
  [[nodiscard]] std::vector<std::string> Variants() const;
  [[nodiscard]] std::vector<CohortName> Cohorts() const;
  [[nodiscard]] std::vector<SimStrategy> Strategies() const;

  // One row per group and milestone: the report's summary.csv.
  void WriteCsv(std::ostream& out) const;
  // The same as text for the terminal and table.txt.
  void PrintTable(std::ostream& out) const;

 private:
  std::vector<SimGroup> groups_;
  std::uint64_t goal_ = 0;
};

}  // namespace pitfolk

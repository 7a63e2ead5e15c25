/*
 * Gathers simulated games into groups and writes them as CSV or a text table. The constructor does
 * the calculation in two passes: the first joins neighbouring games of equal variant, cohort and
 * strategy and spreads their figures over the seeds, the second divides each group's median times
 * by Control's. A SimSpread uses infinity for a seed that did not arrive, which the writers show
 * as an empty CSV field or as "never". The groups keep pointers into the caller's vector of games,
 * so it must stay alive and unchanged while they are used.
 */
#include "app/sim_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

#include "app/sim_report.h"

namespace pitfolk {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// Infinity becomes an empty field, so a reader of the CSV finds no number where the milestone was
// not reached.
std::string Seconds(double v) {
  if (!std::isfinite(v)) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string Plain(double v) {
  if (!std::isfinite(v)) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// Zero stands for "no comparison" in vsControl, so it gives an empty text and not "0.000".
std::string Ratio(double v) {
  if (v <= 0.0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

}  // namespace

std::string SimSpread::Times(const char* open, const char* dash, const char* close) const {
  auto time = [](double v) { return std::isfinite(v) ? SimReport::Duration(v) : "never"; };
  // Seeds apart by less than the text shows read as one figure.
  if (games <= 1 || time(lowest) == time(highest)) return time(median);
  // If one seed of three did not arrive, the median is finite but the highest is infinite, so the
  // range ends in "never".
  return time(median) + open + time(lowest) + dash + time(highest) + close;
}

std::string SimSpread::Counts(const char* open, const char* dash, const char* close,
                              const char* missing) const {
  // The median of an even number of games can end in a half, which llround takes away from zero:
  // 2.5 videos show as 3. Infinity has no integer value, so it has to be caught before the
  // conversion.
  auto count = [&](double v) {
    return std::isfinite(v) ? SimReport::Count(static_cast<std::uint64_t>(std::llround(v)))
                            : std::string(missing);
  };
  if (games <= 1 || count(lowest) == count(highest)) return count(median);
  return count(median) + open + count(lowest) + dash + count(highest) + close;
}

// Takes its own copy because sorting reorders the values. With no values, games stays 0 and the
// three figures stay infinite.
SimSpread SimSpread::Of(std::vector<double> values) {
  SimSpread s;
  s.games = static_cast<int>(values.size());
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  for (double v : values) s.reached += std::isfinite(v) ? 1 : 0;
  const std::size_t n = values.size();
  // Infinity sorts last, so late or missing seeds pull the median up. For 10, 20 and two seeds
  // that did not arrive, the middle pair is 20 and infinity and the median is infinite; with a
  // third arrival at 30 it is 25.
  s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  s.lowest = values.front();
  s.highest = values.back();
  return s;
}

SimSummary::SimSummary(const std::vector<SimResult>& games) {
  for (const SimResult& g : games) {
    // Only the last group is compared, so games of one group must be adjacent. A key that came
    // back later would open a second group, and Find would return just the first.
    if (groups_.empty() || groups_.back().variant != g.variant ||
        groups_.back().cohort != g.cohort || groups_.back().strategy != g.strategy) {
      SimGroup group;
      group.variant = g.variant;
      group.cohort = g.cohort;
      group.strategy = g.strategy;
      groups_.push_back(group);
    }
    groups_.back().games.push_back(&g);
    for (const SimMilestone& m : g.milestones) {
      if (m.objective) goal_ = std::max(goal_, m.population);
    }
  }
  for (SimGroup& group : groups_) {
    // Every milestone any seed of the group has, in order.
    std::map<std::uint64_t, bool> marks;
    for (const SimResult* g : group.games) {
      // A new map entry starts as false, and one seed with the population as an objective is
      // enough to make the whole row an objective.
      for (const SimMilestone& m : g->milestones) marks[m.population] |= m.objective;
    }
    for (const auto& [population, objective] : marks) {
      SimGroupMilestone row;
      row.population = population;
      row.objective = objective;
      std::vector<double> game;
      std::vector<double> play;
      for (const SimResult* g : group.games) {
        // A seed that lacks this milestone, or has it unreached, still adds an infinite value, so
        // every spread in the group covers the same number of games.
        double at = kNever;
        double played = kNever;
        for (const SimMilestone& m : g->milestones) {
          if (m.population == population && m.reached) {
            at = m.gameSeconds;
            played = m.playSeconds;
          }
        }
        game.push_back(at);
        play.push_back(played);
      }
      // The two lists are sorted separately, so the median game time and the median play time may
      // come from different seeds.
      row.game = SimSpread::Of(game);
      row.play = SimSpread::Of(play);
      group.milestones.push_back(row);
    }
    std::vector<double> population;
    std::vector<double> endGame;
    std::vector<double> endPlay;
    std::vector<double> purchases;
    std::vector<double> videos;
    std::map<std::string, int> stops;
    for (const SimResult* g : group.games) {
      // A game without samples adds the values of a default SimSample, which keeps it in the count
      // of games.
      const SimSample last = g->samples.empty() ? SimSample{} : g->samples.back();
      population.push_back(static_cast<double>(last.population));
      endGame.push_back(last.gameSeconds);
      endPlay.push_back(last.playSeconds);
      int bought = 0;
      int watched = 0;
      // Events are split two ways: whatever is not a purchase is counted as a video.
      for (const SimEvent& e : g->events) {
        (e.kind == SimEvent::Kind::Purchase ? bought : watched) += 1;
      }
      purchases.push_back(bought);
      videos.push_back(watched);
      ++stops[SimStopName(g->stop)];
    }
    group.finalPopulation = SimSpread::Of(population);
    group.endGame = SimSpread::Of(endGame);
    group.endPlay = SimSpread::Of(endPlay);
    group.purchases = SimSpread::Of(purchases);
    group.videos = SimSpread::Of(videos);
    // The map orders the names alphabetically, not by how often they occur: two "stalled" and one
    // "hours" give "1 hours, 2 stalled".
    for (const auto& [name, n] : stops) {
      group.stops += (group.stops.empty() ? "" : ", ") + std::to_string(n) + " " + name;
    }
  }
  // Runs after the first pass because it needs the finished medians of Control's group, wherever
  // that group stands in the list.
  for (SimGroup& group : groups_) {
    const SimGroup* control = Find(group.variant, CohortName::Control, group.strategy);
    if (control == nullptr) continue;
    for (SimGroupMilestone& row : group.milestones) {
      for (const SimGroupMilestone& base : control->milestones) {
        if (base.population == row.population && std::isfinite(base.game.median) &&
            std::isfinite(row.game.median) && base.game.median > 0.0) {
          // Below 1 means this cohort was faster: 5400 s against Control's 7200 s gives 0.75.
          // Control is compared with itself too and gets 1.
          row.vsControl = row.game.median / base.game.median;
        }
      }
    }
  }
}

// The pointer leads into groups_, so it is valid only while this summary exists. Null means that
// no game had this combination.
const SimGroup* SimSummary::Find(const std::string& variant, CohortName cohort,
                                 SimStrategy strategy) const {
  for (const SimGroup& g : groups_) {
    if (g.variant == variant && g.cohort == cohort && g.strategy == strategy) return &g;
  }
  return nullptr;
}

// Keeps the order of first appearance, unlike Cohorts and Strategies, which return the numeric
// order of their enums.
std::vector<std::string> SimSummary::Variants() const {
  std::vector<std::string> out;
  for (const SimGroup& g : groups_) {
    if (std::find(out.begin(), out.end(), g.variant) == out.end()) out.push_back(g.variant);
  }
  return out;
}

std::vector<CohortName> SimSummary::Cohorts() const {
  std::set<int> seen;
  for (const SimGroup& g : groups_) seen.insert(static_cast<int>(g.cohort));
  std::vector<CohortName> out;
  for (int c : seen) out.push_back(static_cast<CohortName>(c));
  return out;
}

std::vector<SimStrategy> SimSummary::Strategies() const {
  std::set<int> seen;
  for (const SimGroup& g : groups_) seen.insert(static_cast<int>(g.strategy));
  std::vector<SimStrategy> out;
  for (int s : seen) out.push_back(static_cast<SimStrategy>(s));
  return out;
}

// The group's own figures, such as stops and purchases, repeat on each of its rows, and a group
// without milestones writes no row. If two of three seeds arrived, lowest and median are filled
// and highest is empty.
void SimSummary::WriteCsv(std::ostream& out) const {
  out << "variant,cohort,strategy,seeds,stops,population,objective,reached,game_median,"
         "game_lowest,game_highest,play_median,play_lowest,play_highest,game_vs_control,"
         "purchases_median,videos_median\n";
  for (const SimGroup& g : groups_) {
    for (const SimGroupMilestone& m : g.milestones) {
      out << SimReport::CsvField(g.variant) << ',' << CohortNameText(g.cohort) << ','
          << SimStrategyName(g.strategy) << ',' << g.games.size() << ','
          << SimReport::CsvField(g.stops) << ',' << m.population << ','
          << (m.objective ? "yes" : "no") << ',' << m.game.reached << ',' << Seconds(m.game.median)
          << ',' << Seconds(m.game.lowest) << ',' << Seconds(m.game.highest) << ','
          << Seconds(m.play.median) << ',' << Seconds(m.play.lowest) << ','
          << Seconds(m.play.highest) << ',' << Ratio(m.vsControl) << ','
          << Plain(g.purchases.median) << ',' << Plain(g.videos.median) << '\n';
    }
  }
}

// Cohorts are the inner loop, so the cohorts of one strategy stand next to each other for
// comparison.
void SimSummary::PrintTable(std::ostream& out) const {
  for (const std::string& variant : Variants()) {
    if (!variant.empty()) out << "== scene values " << variant << "\n";
    for (SimStrategy s : Strategies()) {
      for (CohortName c : Cohorts()) {
        const SimGroup* g = Find(variant, c, s);
        if (g == nullptr) continue;
        out << CohortNameText(c) << " " << SimStrategyName(s) << ": " << g->games.size()
            << (g->games.size() == 1 ? " game (" : " games (") << g->stops << "), population "
            << g->finalPopulation.Counts(" (", "-", ")", "-") << " after "
            << g->endGame.Times(" (", " - ", ")") << ", played "
            << g->endPlay.Times(" (", " - ", ")") << "; purchases "
            << g->purchases.Counts(" (", "-", ")", "-") << ", videos "
            << g->videos.Counts(" (", "-", ")", "-") << "\n";
        char head[160];
        // These column widths must match those of the row format below, or the headings drift from
        // their columns.
        std::snprintf(head, sizeof head, "  %-15s %-42s %-40s %s\n", "population",
                      "game time (lowest - highest)", "play time (lowest - highest)",
                      c == CohortName::Control ? "" : "vs Control");
        out << head;
        for (const SimGroupMilestone& m : g->milestones) {
          // Past the first milestone no seed reached, every row would say "never".
          if (m.game.reached == 0) {
            out << "  not reached by any seed: " << SimReport::Count(m.population)
                << " and above\n";
            break;
          }
          char row[240];
          // Cutting to four characters drops digits without rounding: "0.876" becomes "x0.87".
          // Control's own ratio of 1 is left out.
          const std::string ratio = m.vsControl > 0.0 && c != CohortName::Control
                                        ? "x" + Ratio(m.vsControl).substr(0, 4)
                                        : std::string();
          std::snprintf(row, sizeof row, "  %-15s %-42s %-40s %s",
                        SimReport::Count(m.population).c_str(),
                        m.game.Times(" (", " - ", ")").c_str(),
                        m.play.Times(" (", " - ", ")").c_str(), ratio.c_str());
          std::string line(row);
          // Without a ratio the padding of the last columns would leave blanks at the end of the
          // line.
          line.erase(line.find_last_not_of(' ') + 1);
          out << line << (m.objective ? "" : "   (round mark)") << "\n";
        }
      }
    }
  }
}

}  // namespace pitfolk

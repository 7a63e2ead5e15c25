/*
 * Turns finished games into what people read: a text table, a CSV, a single SVG, an HTML page and
 * the report folder holding the page. Grouping by scene values, cohort and strategy is left to
 * SimSummary, which WriteSvg, WritePage and WriteFolder each build from the raw games. The plot
 * series point into that summary, so it has to live until the drawing is done. WriteFolder calls
 * WritePage, which draws through Figures and SimPlot::Write, and the plot code in turn uses the
 * number, duration and escaping helpers here.
 */
#include "app/sim_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/sim_plot.h"
#include "app/sim_summary.h"
#include "game/objectives/target_manager.h"

namespace pitfolk {

namespace {

std::string ShortText(std::uint64_t n) {
  const char* names[] = {"", "K", "M", "B", "T"};
  double v = static_cast<double>(n);
  int k = 0;
  // Stops at the last suffix, so anything from a thousand T upwards keeps its T and just gets more
  // digits.
  while (v >= 1000.0 && k < 4) {
    v /= 1000.0;
    ++k;
  }
  char text[32];
  // One decimal only for a single digit before the point that has a fraction: 1500 gives 1.5K,
  // 2000 gives 2K and 12300 gives 12K.
  std::snprintf(text, sizeof text,
                v < 10.0 && k > 0 && std::fmod(v, 1.0) != 0.0 ? "%.1f%s" : "%.0f%s", v, names[k]);
  return text;
}

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Every objective of the groups, once each, lowest first: the plots' guide lines.
std::vector<std::uint64_t> Objectives(const SimSummary& summary) {
  std::vector<std::uint64_t> out;
  for (const SimGroup& g : summary.groups()) {
    for (const SimGroupMilestone& m : g.milestones) {
      // Milestones that are not objectives are left out; the page shows those as marks in its
      // tables instead.
      if (m.objective) out.push_back(m.population);
    }
  }
  // unique drops only equal neighbours, so the sort has to come first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

// The objectives panel's own grouping, so the report writes a count as the player reads it.
std::string SimReport::Count(std::uint64_t n) {
  return TargetManager::GroupedDigits(n);
}
std::string SimReport::Short(std::uint64_t n) {
  return ShortText(n);
}

// Replaces the characters in a single pass, so the ampersand of an entity just added is not
// escaped again. The apostrophe is left as it is, so in an attribute the result belongs between
// double quotes.
std::string SimReport::Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Quotes a field only if a comma, a quote or a line feed would break the row, and doubles the
// quotes inside: a,"b" becomes "a,""b""".
std::string SimReport::CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Rounds to whole seconds, counts negatives as 0 and keeps the largest units only, so 93784 s
// reads 1d 02h 03m and its last 4 seconds are dropped. The input has to be finite, as llround has
// no defined result for infinity; callers test for reached or finite times first.
std::string SimReport::Duration(double seconds) {
  const auto total = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  const long long d = total / 86400;
  const long long h = total % 86400 / 3600;
  const long long m = total % 3600 / 60;
  const long long s = total % 60;
  char text[64];
  if (d > 0) {
    std::snprintf(text, sizeof text, "%lldd %02lldh %02lldm", d, h, m);
  } else if (h > 0) {
    std::snprintf(text, sizeof text, "%lldh %02lldm", h, m);
  } else {
    std::snprintf(text, sizeof text, "%lldm %02llds", m, s);
  }
  return text;
}

void SimReport::PrintTable(const SimResult& r, std::ostream& out) {
  out << "strategy " << SimStrategyName(r.strategy);
  // A game that failed has only its message to show, so neither the totals nor the milestones
  // follow.
  if (!r.error.empty()) {
    out << ": " << r.error << "\n";
    return;
  }
  // A game without a sample is reported with a default sample rather than by reading back() of an
  // empty vector.
  const SimSample last = r.samples.empty() ? SimSample{} : r.samples.back();
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.1f", r.wallSeconds);
  out << ": population " << Count(last.population) << " after " << Duration(last.gameSeconds)
      << " of game time (" << Duration(last.playSeconds) << " played), " << last.purchases
      << " purchases, " << wall << " s of wall time\n";
  out << "  population         game time      play time\n";
  for (const SimMilestone& s : r.milestones) {
    char row[128];
    std::snprintf(row, sizeof row, "  %-16s %-14s %-14s objective", Count(s.population).c_str(),
                  s.reached ? Duration(s.gameSeconds).c_str() : "not reached",
                  s.reached ? Duration(s.playSeconds).c_str() : "");
    std::string line(row);
    // The row ends in a blank and the word objective, 10 characters in all. The search starts at
    // that blank and goes back over the padding of empty columns, so the cut leaves no trailing
    // spaces.
    if (!s.objective) line.erase(line.find_last_not_of(' ', line.size() - 10) + 1);
    out << line << '\n';
  }
}

// One row per sample, the games one after another under a single header. Seed and cohort are not
// columns, so a caller that needs them has to keep them elsewhere, as in the file's name.
void SimReport::WriteCsv(const std::vector<SimResult>& results, std::ostream& out) {
  out << "strategy,game_seconds,play_seconds,population,currency,rate,purchases\n";
  for (const SimResult& r : results) {
    for (const SimSample& s : r.samples) {
      out << SimStrategyName(r.strategy) << ',' << Fixed(s.gameSeconds) << ','
          << Fixed(s.playSeconds) << ',' << s.population << ',' << s.currency << ',' << s.rate
          << ',' << s.purchases << '\n';
    }
  }
}

void SimReport::WriteSvg(const std::vector<SimResult>& results, std::ostream& out) {
  const SimSummary summary(results);
  std::vector<SimPlotSeries> series;
  for (const SimGroup& g : summary.groups()) {
    std::string name = std::string(CohortNameText(g.cohort)) + " " + SimStrategyName(g.strategy);
    if (!g.variant.empty()) name += " (" + g.variant + ")";
    // The size is read before the push, so the first series gets colour 0. The pointer refers to
    // the summary's own group, which is why `summary` is a local that outlasts the call to Write.
    series.push_back(SimPlotSeries{name, SimPlot::Colour(static_cast<int>(series.size())), &g});
  }
  SimPlot::Write(out, "Population over game time", SimQuantity::Population, series, summary.goal(),
                 Objectives(summary));
}

namespace {

// The separators are markup already, so the result goes into the page as it is; passing it through
// Escape would show the tags as text.
std::string Cell(const SimSpread& s) {
  return s.Times("<br><small>", " &ndash; ", "</small>");
}

// The same for counts, with the range in brackets on the same line instead of below.
std::string Number(const SimSpread& s) {
  return s.Counts(" <small>(", "&ndash;", ")</small>", "&ndash;");
}

// A group whose every game stalled says where, since its line may lie on the axis.
std::string SeriesName(const std::string& name, const SimGroup& g) {
  for (const SimResult* game : g.games) {
    // One game that ended in another way is enough to keep the plain name.
    if (game->stop != SimStop::Stalled) return name;
  }
  // The cast cuts a fractional median down to a whole count before it is grouped into digits.
  return name + " (stalled at " +
         SimReport::Count(static_cast<std::uint64_t>(g.finalPopulation.median)) + ")";
}

// One heading and three plots of the same series. The goal and the objectives are populations, so
// the currency and rate plots get 0 and an empty list.
void Figures(const SimSummary& summary, const std::string& title,
             const std::vector<SimPlotSeries>& series, std::ostream& out) {
  const std::vector<std::uint64_t> objectives = Objectives(summary);
  out << "<h3>" << SimReport::Escape(title) << "</h3>\n<div class=\"plots\">\n";
  // The title is passed unescaped because Write escapes it itself; doing it twice would print the
  // entities.
  SimPlot::Write(out, "Population: " + title, SimQuantity::Population, series, summary.goal(),
                 objectives);
  SimPlot::Write(out, "DNA: " + title, SimQuantity::Currency, series, 0, {});
  SimPlot::Write(out, "Production rate: " + title, SimQuantity::Rate, series, 0, {});
  out << "</div>\n";
}

}  // namespace

void SimReport::WritePage(const std::vector<SimResult>& games, std::ostream& out) {
  const SimSummary summary(games);
  const std::vector<CohortName> cohorts = summary.Cohorts();
  const std::vector<SimStrategy> strategies = summary.Strategies();
  std::size_t seeds = 0;
  // The largest group gives the number of seeds, so groups with fewer games do not lower the
  // figure in the heading.
  for (const SimGroup& g : summary.groups()) seeds = std::max(seeds, g.games.size());
  out << "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>Pitfolk balancing report</title>\n<style>\n"
      << "body{font-family:sans-serif;margin:24px;color:#222}\n"
      << "table{border-collapse:collapse;margin:8px 0 24px}\n"
      << "th,td{border:1px solid #ccc;padding:3px 8px;text-align:right;vertical-align:top;"
         "white-space:nowrap}\n"
      << "th{background:#f2f2f2}\ntd.l,th.l{text-align:left}\nsmall{color:#666}\n"
      << ".ratio{color:#555;font-size:90%}\n.plots svg{display:block;margin:4px 0 12px}\n"
      << "</style>\n</head>\n<body>\n<h1>Pitfolk balancing report</h1>\n<p>" << games.size()
      << " games: ";
  for (std::size_t i = 0; i < cohorts.size(); ++i) {
    out << (i ? ", " : "") << CohortNameText(cohorts[i]);
  }
  out << " &times; ";
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    out << (i ? ", " : "") << SimStrategyName(strategies[i]);
  }
  out << " &times; " << seeds << (seeds == 1 ? " seed" : " seeds") << ". Goal "
      << Count(summary.goal())
      << ". Times are game time (time away included) and, below them in the tables, the range "
         "over the seeds; play time is the time with the game open.</p>\n";
  // Each set of scene values gets its own section with end table, plots and objective tables, so
  // games with different values are not mixed in one table or plot.
  for (const std::string& variant : summary.Variants()) {
    const std::string scene = variant.empty() ? "shipped scene values" : "scene values " + variant;
    out << "<h2>" << SimReport::Escape(scene) << "</h2>\n<h3>Where the games ended</h3>\n<table>\n"
        << "<tr><th class=\"l\">cohort</th><th class=\"l\">strategy</th><th class=\"l\">"
           "stopReason</th><th>population</th><th>game time</th><th>play time</th>"
           "<th>purchases</th><th>videos</th></tr>\n";
    for (SimStrategy s : strategies) {
      for (CohortName c : cohorts) {
        const SimGroup* g = summary.Find(variant, c, s);
        // Not every combination has to have been played, as merged runs can differ; a missing one
        // gets no row.
        if (g == nullptr) continue;
        out << "<tr><td class=\"l\">" << CohortNameText(c) << "</td><td class=\"l\">"
            << SimStrategyName(s) << "</td><td class=\"l\">" << g->stops << "</td><td>"
            << Number(g->finalPopulation) << "</td><td>" << Cell(g->endGame) << "</td><td>"
            << Cell(g->endPlay) << "</td><td>" << Number(g->purchases) << "</td><td>"
            << Number(g->videos) << "</td></tr>\n";
      }
    }
    out << "</table>\n<h3>Plots</h3>\n";
    // The strategies are compared within one cohort, so that the lines differ by strategy alone:
    // Control if it was played, otherwise the first cohort.
    const CohortName first =
        std::find(cohorts.begin(), cohorts.end(), CohortName::Control) != cohorts.end()
            ? CohortName::Control
            : cohorts.front();
    if (strategies.size() > 1) {
      std::vector<SimPlotSeries> series;
      for (SimStrategy s : strategies) {
        if (const SimGroup* g = summary.Find(variant, first, s)) {
          // Coloured by enumeration value and not by position, so a strategy keeps its colour from
          // section to section even when another is missing.
          series.push_back(SimPlotSeries{SeriesName(SimStrategyName(s), *g),
                                         SimPlot::Colour(static_cast<int>(s)), g});
        }
      }
      Figures(summary, std::string("every strategy, ") + std::string(CohortNameText(first)), series,
              out);
    }
    for (SimStrategy s : strategies) {
      // With a single cohort the figure above already shows each strategy's line. A run of one
      // strategy and one cohort had no such figure, so it does not stop here and still gets its
      // plots.
      if (cohorts.size() <= 1 && strategies.size() > 1) break;
      std::vector<SimPlotSeries> series;
      for (CohortName c : cohorts) {
        if (const SimGroup* g = summary.Find(variant, c, s)) {
          // Coloured by the cohort's enumeration value, for the same colour in each strategy's
          // figure; the palette repeats after ten.
          series.push_back(SimPlotSeries{SeriesName(std::string(CohortNameText(c)), *g),
                                         SimPlot::Colour(static_cast<int>(c)), g});
        }
      }
      Figures(summary, std::string("every cohort, ") + SimStrategyName(s), series, out);
    }
    out << "<h3>Time to each objective</h3>\n";
    for (SimStrategy s : strategies) {
      out << "<h4>" << SimStrategyName(s) << "</h4>\n<table>\n<tr><th>population</th>";
      for (CohortName c : cohorts) out << "<th>" << CohortNameText(c) << "</th>";
      out << "</tr>\n";
      const SimGroup* any = nullptr;
      for (CohortName c : cohorts) any = any ? any : summary.Find(variant, c, s);
      if (any == nullptr) continue;
      // The rows come from the first cohort that has this strategy. Other cohorts are matched by
      // population and not by position, so their lists need not line up.
      for (const SimGroupMilestone& row : any->milestones) {
        // Past the first milestone no game of this strategy reached, one row says so.
        bool anyReached = false;
        for (CohortName c : cohorts) {
          const SimGroup* g = summary.Find(variant, c, s);
          for (std::size_t i = 0; g != nullptr && i < g->milestones.size(); ++i) {
            anyReached = anyReached || (g->milestones[i].population == row.population &&
                                        g->milestones[i].game.reached > 0);
          }
        }
        // Relies on milestones in ascending order: if no cohort reached this population, none
        // reached a higher one, so a single row spanning the cohort columns ends the table.
        if (!anyReached) {
          out << "<tr><td>" << Count(row.population) << " and above</td><td colspan=\""
              << cohorts.size() << "\"><small>never reached</small></td></tr>\n";
          break;
        }
        out << "<tr><td>" << Count(row.population)
            << (row.objective ? "" : "<br><small>mark</small>") << "</td>";
        for (CohortName c : cohorts) {
          const SimGroup* g = summary.Find(variant, c, s);
          const SimGroupMilestone* m = nullptr;
          for (std::size_t i = 0; g != nullptr && i < g->milestones.size(); ++i) {
            if (g->milestones[i].population == row.population) m = &g->milestones[i];
          }
          // An empty cell means there is nothing to compare, either no such group or no such
          // milestone in it, unlike the "never" below for games that were played and fell short.
          if (m == nullptr) {
            out << "<td></td>";
            continue;
          }
          if (m->game.reached == 0) {
            out << "<td><small>never</small></td>";
            continue;
          }
          // A spread whose last three values are all the median, made only so that Times formats
          // this single value; the empty arguments leave out the markup.
          out << "<td>" << Cell(m->game) << "<br><small>played "
              << SimSpread{1, 1, m->play.median, m->play.median, m->play.median}.Times("", "", "")
              << "</small>";
          // The ratio is printed only when it is above 0, and not in Control's own column, where
          // it would compare the cohort with itself.
          if (m->vsControl > 0.0 && c != CohortName::Control) {
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "%.2f", m->vsControl);
            out << "<br><span class=\"ratio\">&times;" << ratio << " vs Control</span>";
          }
          out << "</td>";
        }
        out << "</tr>\n";
      }
      out << "</table>\n";
    }
  }
  out << "</body>\n</html>\n";
}

// Each file is tried even if an earlier one failed, and `error` keeps the first failure. It has to
// be empty on entry, because the result is simply whether it still is.
bool SimReport::WriteFolder(const std::vector<SimResult>& games, const std::string& dir,
                            std::string& error) {
  std::error_code ec;
  // The code is not looked at here: if the folder could not be made, opening the first file fails
  // and reports the path.
  std::filesystem::create_directories(dir, ec);
  const SimSummary summary(games);
  auto write = [&](const char* name, auto writer) {
    const std::string path = dir + "/" + name;
    // Binary mode keeps line ends the same on every platform; an older report of the same name is
    // replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    writer(file);
    // Closed before the test because buffered text may reach the disk only now, so a full disk
    // shows up here. A file that did not open fails the same test, as writing to it does nothing.
    file.close();
    if (!file && error.empty()) error = "cannot write " + path;
  };
  write("summary.csv", [&](std::ostream& f) { summary.WriteCsv(f); });
  write("table.txt", [&](std::ostream& f) { summary.PrintTable(f); });
  write("report.html", [&](std::ostream& f) { WritePage(games, f); });
  return error.empty();
}

}  // namespace pitfolk

#include "app/sim_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pitfolk {

namespace {

constexpr SimStrategy kStrategies[] = {SimStrategy::Idle, SimStrategy::Finger, SimStrategy::Greedy,
                                       SimStrategy::Ads, SimStrategy::Checkin};

bool WholeNumber(const std::string& text, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  value = v;
  return true;
}

// The words of a comma-separated list; an empty word stays, so "a," is refused.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    words.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return words;
}

std::string CohortNames() {
  std::string out;
  for (int i = 0; i < kCohortCount; ++i) {
    if (i != 0) out += ", ";
    out += CohortNameText(static_cast<CohortName>(i));
  }
  return out;
}

}  // namespace

std::string SimOptions::Variant() const {
  std::string out;
  for (const SceneOverride& s : sets) {
    if (!out.empty()) out += ';';
    out += s.key + "=" + s.value;
  }
  return out;
}

const char* SimStrategyName(SimStrategy strategy) {
  switch (strategy) {
    case SimStrategy::Idle:
      return "idle";
    case SimStrategy::Finger:
      return "finger";
    case SimStrategy::Greedy:
      return "greedy";
    case SimStrategy::Ads:
      return "ads";
    case SimStrategy::Checkin:
      return "checkin";
  }
  return "?";
}

bool SimStrategyFromName(const std::string& name, SimStrategy& strategy) {
  for (SimStrategy s : kStrategies) {
    if (name == SimStrategyName(s)) {
      strategy = s;
      return true;
    }
  }
  return false;
}

std::optional<std::string> SimCohortText(CohortName cohort) {
  const std::string_view text = CohortTextOf(cohort);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

bool SimCommandLine::ParseStrategies(const std::string& text, std::vector<SimStrategy>& out,
                                     std::string& message) {
  out.clear();
  for (const std::string& word : Words(text)) {
    SimStrategy s{};
    if (!SimStrategyFromName(word, s)) {
      message =
          "sim: --strategy: expected idle, finger, greedy, ads or checkin (comma-separated), "
          "got '" +
          word + "'";
      return false;
    }
    out.push_back(s);
  }
  return true;
}

bool SimCommandLine::ParseCohorts(const std::string& text, std::vector<CohortName>& out,
                                  std::string& message) {
  out.clear();
  if (text == "all") {
    for (int i = 0; i < kCohortCount; ++i) out.push_back(static_cast<CohortName>(i));
    return true;
  }
  for (const std::string& word : Words(text)) {
    bool found = false;
    for (int i = 0; i < kCohortCount && !found; ++i) {
      const auto c = static_cast<CohortName>(i);
      if (word == CohortNameText(c)) {
        out.push_back(c);
        found = true;
      }
    }
    // The services' own texts ("AB13 Moving Hole - iOS") are taken as well.
    if (!found && IsCohortText(word)) {
      out.push_back(CohortFromText(word));
      found = true;
    }
    if (!found) {
      message = "sim: --cohort: expected all or cohort names (comma-separated: " + CohortNames() +
                "), got '" + word + "'";
      return false;
    }
  }
  return true;
}

std::string SimCommandLine::Usage() {
  return "usage: pitfolk sim --strategy LIST [--cohort LIST|all] [--seeds N] [--seed FIRST]\n"
         "                   [--jobs J] [--until COUNT | --hours H] [--set TABLE.KEY=VALUE]...\n"
         "                   [--report DIR] [--jobs-file FILE [--games DIR]] [--csv [FILE]]\n"
         "                   [--plot [FILE.svg]]\n"
         "       pitfolk sim merge DIR... --report OUT\n"
         "Plays whole games headless as a player would and reports when each objective is "
         "reached.\n"
         "  --strategy  idle: opens the game a few times a day and collects;\n"
         "              finger: also holds the crowd in play sessions of a few minutes;\n"
         "              greedy: also buys the cheapest affordable building or upgrade and uses\n"
         "              the boosts when ready; ads: greedy, and watches every rewarded video;\n"
         "              checkin: opens it like idle, buys and uses boosts like greedy, never\n"
         "              holds the crowd. Comma-separated for several.\n"
         "  --cohort    cohort names (Control, AB9FasterLevel, ...) comma-separated, or all\n"
         "              (default Control)\n"
         "  --seeds     games per strategy and cohort, seeds FIRST, FIRST+1, ... (default 1)\n"
         "  --seed      the first seed of the game's random source (default 1)\n"
         "  --jobs      games at once, each in a child process (default: one per core)\n"
         "  --until     stop once the population reaches COUNT (default 7000000000)\n"
         "  --hours     stop after H hours of game time (default a year, with --until too)\n"
         "              A game also stops as soon as nothing can change any more.\n"
         "  --set       change a scene value for every game (repeatable), as\n"
         "              main_scene_manager.feverTimeLeft=4\n"
         "  --report    write every game's CSV, the tables and report.html into DIR\n"
         "  --jobs-file write one `pitfolk sim` command per game into FILE instead of playing,\n"
         "              each writing its CSV into --games DIR (default pitfolk-runs); then\n"
         "              `pitfolk sim merge DIR... --report OUT` builds the report\n"
         "  --csv       write the samples of every game (default file pitfolk-sim.csv)\n"
         "  --plot      draw population over time as SVG (default file pitfolk-sim.svg)\n";
}

bool SimCommandLine::Parse(const std::vector<std::string>& args, SimOptions& options, bool& help,
                           std::string& message) {
  help = false;
  bool strategyGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return true;
    }
    const bool takesValue = a == "--strategy" || a == "--cohort" || a == "--until" ||
                            a == "--hours" || a == "--seed" || a == "--csv" || a == "--plot" ||
                            a == "--seeds" || a == "--jobs" || a == "--set" || a == "--report" ||
                            a == "--jobs-file" || a == "--games";
    if (!takesValue) {
      message = "sim: unknown option '" + a + "'";
      return false;
    }
    // The files have default names, so `--plot` may stand alone.
    const bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
    if (!hasValue && (a == "--csv" || a == "--plot")) {
      (a == "--csv" ? options.csvPath : options.plotPath) =
          a == "--csv" ? "pitfolk-sim.csv" : "pitfolk-sim.svg";
      continue;
    }
    if (!hasValue) {
      message = "sim: " + a + " needs a value";
      return false;
    }
    const std::string& v = args[++i];
    std::uint64_t n = 0;
    if (a == "--strategy") {
      if (!ParseStrategies(v, options.strategies, message)) return false;
      strategyGiven = true;
    } else if (a == "--cohort") {
      if (!ParseCohorts(v, options.cohorts, message)) return false;
    } else if (a == "--until") {
      if (!WholeNumber(v, options.until) || options.until == 0) {
        message = "sim: --until: expected a population count of 1 or more, got '" + v + "'";
        return false;
      }
      options.untilGiven = true;
    } else if (a == "--hours") {
      char* end = nullptr;
      const double h = std::strtod(v.c_str(), &end);
      if (v.empty() || end == nullptr || *end != '\0' || !std::isfinite(h) || h <= 0.0 ||
          h > 24.0 * 365.0 * 20.0) {
        message = "sim: --hours: expected game hours above 0 and at most 175200, got '" + v + "'";
        return false;
      }
      options.hours = h;
      options.hoursGiven = true;
    } else if (a == "--seed") {
      if (!WholeNumber(v, options.seed)) {
        message = "sim: --seed: not a whole number: '" + v + "'";
        return false;
      }
    } else if (a == "--seeds" || a == "--jobs") {
      if (!WholeNumber(v, n) || n == 0 || n > 10000) {
        message = "sim: " + a + ": expected a whole number from 1 to 10000, got '" + v + "'";
        return false;
      }
      (a == "--seeds" ? options.seeds : options.jobs) = static_cast<int>(n);
    } else if (a == "--set") {
      SceneOverride change;
      std::string why;
      if (!ParseSceneOverride(v, change, why)) {
        message = "sim: --set " + why;
        return false;
      }
      options.sets.push_back(change);
    } else if (a == "--csv") {
      options.csvPath = v;
    } else if (a == "--plot") {
      options.plotPath = v;
    } else if (a == "--report") {
      options.reportDir = v;
    } else if (a == "--jobs-file") {
      options.jobsFile = v;
    } else if (a == "--games") {
      options.gamesDir = v;
    }
  }
  if (!strategyGiven) {
    message = "sim: --strategy is required (idle, finger, greedy, ads or checkin)";
    return false;
  }
  // Only --hours: play the whole time, whatever the population.
  if (options.hoursGiven && !options.untilGiven) options.until = UINT64_MAX;
  return true;
}

bool SimCommandLine::ParseMerge(const std::vector<std::string>& args, SimMergeOptions& options,
                                bool& help, std::string& message) {
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return true;
    }
    if (a == "--report") {
      if (i + 1 >= args.size()) {
        message = "sim merge: --report needs a folder";
        return false;
      }
      options.reportDir = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      message = "sim merge: unknown option '" + a + "'";
      return false;
    } else {
      options.dirs.push_back(a);
    }
  }
  if (options.dirs.empty() || options.reportDir.empty()) {
    message = "sim merge: expected one or more folders of game CSVs and --report OUT";
    return false;
  }
  return true;
}

}  // namespace pitfolk

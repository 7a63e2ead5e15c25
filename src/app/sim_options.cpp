/*
 * Turns the arguments of the simulation command into SimOptions, or into a message that names the
 * first problem. Parse walks the arguments once from left to right and writes into the options as
 * it goes, so after a failure they may be partly filled. Checks that depend on several options
 * come after the walk, when it is known which ones were given.
 */
#include "app/sim_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pitfolk {

namespace {

// Accepts plain digits only. The check comes before strtoull because that function also takes
// leading spaces and signs, and would turn "-1" into a huge value. Twenty digits are enough for
// the largest 64-bit number; a twenty-digit text above it is caught through errno. `value` is
// untouched on failure.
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

// Splits at commas and replaces whatever the list held, so a repeated option overrides the earlier
// one. Duplicates are kept and played again. An empty word is an error: "idle," fails with an
// empty `bad`, as does an empty text.
bool ParseStrategies(const std::string& text, std::vector<SimStrategy>& out, std::string& bad) {
  out.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string word =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (word == "idle") {
      out.push_back(SimStrategy::Idle);
    } else if (word == "finger") {
      out.push_back(SimStrategy::Finger);
    } else if (word == "greedy") {
      out.push_back(SimStrategy::Greedy);
    } else if (word == "ads") {
      out.push_back(SimStrategy::Ads);
    } else {
      bad = word;
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !out.empty();
}

}  // namespace

// Gives the same words that the command line accepts; reports and data folder names use them too.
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
  }
  return "?";
}

std::string SimCommandLine::Usage() {
  return "usage: pitfolk sim --strategy idle|finger|greedy|ads[,...] [--cohort TEXT]\n"
         "                   [--until COUNT | --hours H] [--seed N] [--csv [FILE]] [--plot "
         "[FILE.svg]]\n"
         "Plays whole games headless as a player would and reports when each objective is "
         "reached.\n"
         "  --strategy  idle: opens the game a few times a day and collects;\n"
         "              finger: also holds the crowd in play sessions of a few minutes;\n"
         "              greedy: also buys the cheapest affordable building or upgrade and uses\n"
         "              the boosts when ready; ads: greedy, and watches every rewarded video.\n"
         "              Several, comma-separated, are played one after the other.\n"
         "  --until     stop once the population reaches COUNT (default 7000000000)\n"
         "  --hours     stop after H hours of game time (default a year, with --until too)\n"
         "  --cohort    A/B cohort text (default none: the control cohort)\n"
         "  --seed      seed of the game's random source (default 1)\n"
         "  --csv       write time, population, currency, rate and purchases per sample\n"
         "              (default file pitfolk-sim.csv)\n"
         "  --plot      draw population over time on a log scale as SVG\n"
         "              (default file pitfolk-sim.svg)\n";
}

bool SimCommandLine::Parse(const std::vector<std::string>& args, SimOptions& options, bool& help,
                           std::string& message) {
  help = false;
  bool strategyGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Help ends the parse at once, so later arguments are not checked and no strategy is needed.
      // A bad argument before it is still reported first.
      help = true;
      return true;
    }
    const bool takesValue = a == "--strategy" || a == "--cohort" || a == "--until" ||
                            a == "--hours" || a == "--seed" || a == "--csv" || a == "--plot";
    if (!takesValue) {
      message = "sim: unknown option '" + a + "'";
      return false;
    }
    // The files have default names, so `--plot` may stand alone.
    const bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
    // "--csv --plot out.svg" gives the CSV its default name, because a word that starts with two
    // dashes does not count as a value.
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
    if (a == "--strategy") {
      std::string bad;
      if (!ParseStrategies(v, options.strategies, bad)) {
        message = "sim: --strategy: expected idle, finger, greedy or ads (comma-separated), got '" +
                  bad + "'";
        return false;
      }
      strategyGiven = true;
    } else if (a == "--cohort") {
      options.cohort = v;
    } else if (a == "--until") {
      // Zero is refused since any population would meet it and the run would end at once.
      if (!WholeNumber(v, options.until) || options.until == 0) {
        message = "sim: --until: expected a population count of 1 or more, got '" + v + "'";
        return false;
      }
      options.untilGiven = true;
    } else if (a == "--hours") {
      char* end = nullptr;
      const double h = std::strtod(v.c_str(), &end);
      // strtod also reads "inf" and "nan", hence the test for a finite number. The upper limit is
      // twenty years of 365 days.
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
    } else if (a == "--csv") {
      options.csvPath = v;
    } else if (a == "--plot") {
      options.plotPath = v;
    }
  }
  if (!strategyGiven) {
    message = "sim: --strategy is required (idle, finger, greedy or ads)";
    return false;
  }
  // Only --hours: play the whole time, whatever the population.
  if (options.hoursGiven && !options.untilGiven) options.until = UINT64_MAX;
  return true;
}

}  // namespace pitfolk

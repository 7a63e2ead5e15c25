/*
 * Defines the options of `pitfolk sim` and `pitfolk sim merge` and turns their words into option
 * structs. ParseWith builds a CLI11 parser, lets the caller add options and runs it; the callbacks
 * check each value while parsing and throw through Refuse, and ParseWith turns that into a message
 * and false. Rules that involve several options are checked after parsing, in FinishSimOptions and
 * ParseMerge, and are skipped when help was asked for. The name lookups for strategies and cohorts
 * also serve the game files and the written commands, so one spelling holds for all of them.
 */
#include "app/sim_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <CLI/CLI.hpp>

namespace pitfolk {

namespace {

// SimStrategyFromName searches this list, so a new strategy has to be added here as well as to
// SimStrategyName before it can be named on the command line or read from a file.
constexpr SimStrategy kStrategies[] = {SimStrategy::Idle, SimStrategy::Finger, SimStrategy::Greedy,
                                       SimStrategy::Ads, SimStrategy::Checkin};

bool WholeNumber(const std::string& text, std::uint64_t& value) {
  // Twenty digits is the length of the largest 64-bit value, 18446744073709551615. A longer text
  // is refused at once, and a 20-digit one that is still too large is caught by errno below.
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // strtoull reports overflow through errno and does not clear it on success, so an old value must
  // be wiped first.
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
  // Each round takes the text up to the next comma and the last one takes the rest, so a,,b gives
  // a, an empty word and b, and an empty text gives one empty word.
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
  // Joins the changes in the order given, as in a.b=4;c.d=2. The same changes in another order
  // give another text.
  for (const SceneOverride& s : sets) {
    if (!out.empty()) out += ';';
    out += s.key + "=" + s.value;
  }
  return out;
}

// These names appear in file names, CSV rows and written commands and are read back by
// SimStrategyFromName, so renaming one makes existing game files unreadable.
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
  // Compares the whole name, case included, and leaves the output untouched when nothing matches.
  for (SimStrategy s : kStrategies) {
    if (name == SimStrategyName(s)) {
      strategy = s;
      return true;
    }
  }
  return false;
}

bool SimCohortFromName(const std::string& name, CohortName& cohort) {
  // Relies on the cohort values running from 0 to kCohortCount - 1 without gaps, as do the other
  // loops over cohorts here.
  for (int i = 0; i < kCohortCount; ++i) {
    if (name == CohortNameText(static_cast<CohortName>(i))) {
      cohort = static_cast<CohortName>(i);
      return true;
    }
  }
  return false;
}

std::optional<std::string> SimCohortText(CohortName cohort) {
  const std::string_view text = CohortTextOf(cohort);
  // An empty text means the cohort has none, and the caller gets no value instead of an empty
  // string.
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

bool SimCommandLine::ParseStrategies(const std::string& text, std::vector<SimStrategy>& out,
                                     std::string& message) {
  // Replaces whatever the list held. On a bad word it returns at once, with the words before it
  // already added, so the list is meaningful only after true. The order is kept, as the games are
  // generated in it.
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
  // Taken as every cohort only when it is the whole text; within a list the word is looked up like
  // any other name.
  if (text == "all") {
    for (int i = 0; i < kCohortCount; ++i) out.push_back(static_cast<CohortName>(i));
    return true;
  }
  for (const std::string& word : Words(text)) {
    CohortName c{};
    if (SimCohortFromName(word, c)) {
      out.push_back(c);
      continue;
    }
    // The services' own texts ("AB13 Moving Hole - iOS") are taken as well.
    if (IsCohortText(word)) {
      out.push_back(CohortFromText(word));
      continue;
    }
    message = "sim: --cohort: expected all or cohort names (comma-separated: " + CohortNames() +
              "), got '" + word + "'";
    return false;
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

namespace {

// A bad value: the message names the option and what it takes, as the player reads it.
[[noreturn]] void Refuse(const std::string& message) {
  // Thrown from inside an option callback, this passes through the parser and is caught in
  // ParseWith, since a ValidationError is a kind of ParseError.
  throw CLI::ValidationError(message);
}

void TakeCount(const std::string& option, const std::string& v, int& into) {
  std::uint64_t n = 0;
  // The upper bound also makes the later cast to int lossless. The target keeps its old value on
  // refusal.
  if (!WholeNumber(v, n) || n == 0 || n > 10000) {
    Refuse("sim: " + option + ": expected a whole number from 1 to 10000, got '" + v + "'");
  }
  into = static_cast<int>(n);
}

// The parser's own words ("The following argument was not expected") get the command's name.
std::string Said(const CLI::Error& e, const char* command) {
  const std::string what = e.what();
  // Messages from Refuse already start with the command, as in "sim: --hours: ...", and pass
  // unchanged; the parser's own get the prefix, so it is not printed twice.
  return what.rfind(command, 0) == 0 ? what : std::string(command) + ": " + what;
}

// Reads ARGS (the words after the command) into an app built by ADD; false with a message.
template <typename Add>
bool ParseWith(const char* command, const std::vector<std::string>& args, bool& help,
               std::string& message, Add add) {
  help = false;
  CLI::App app("", std::string("pitfolk ") + command);
  add(app);
  // The parser takes the words last first.
  std::vector<std::string> words(args.rbegin(), args.rend());
  try {
    // The callbacks run in here, so the option struct is filled or a refusal thrown before this
    // returns.
    app.parse(words);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing too, with exit code 0. That is a success with help set, and
    // the options must then not be relied on, because parsing was cut short.
    if (e.get_exit_code() == 0) {
      help = true;
      return true;
    }
    message = Said(e, command);
    return false;
  }
  return true;
}

}  // namespace

// The callbacks keep a reference to the options, so the struct must live at least until the parser
// has run. Reading each value as text lets the code below choose the accepted range and the
// wording of the refusal.
void AddSimOptions(CLI::App& sim, SimOptions& options) {
  sim.add_option_function<std::string>(
         "--strategy",
         [&options](const std::string& v) {
           std::string message;
           if (!SimCommandLine::ParseStrategies(v, options.strategies, message)) Refuse(message);
         },
         "idle|finger|greedy|ads|checkin, comma-separated (required)")
      ->type_name("LIST");
  sim.add_option_function<std::string>(
         "--cohort",
         [&options](const std::string& v) {
           std::string message;
           if (!SimCommandLine::ParseCohorts(v, options.cohorts, message)) Refuse(message);
         },
         "cohort names, comma-separated, or all (default Control)")
      ->type_name("LIST");
  sim.add_option_function<std::string>(
         "--until",
         [&options](const std::string& v) {
           // Zero is refused as well, since the limit has to be a population of at least 1.
           if (!WholeNumber(v, options.until) || options.until == 0) {
             Refuse("sim: --until: expected a population count of 1 or more, got '" + v + "'");
           }
           // Records that the limit came from the user; its value alone could not show this, as
           // the default may be typed too. FinishSimOptions needs the difference.
           options.untilGiven = true;
         },
         "stop once the population reaches COUNT")
      ->type_name("COUNT");
  sim.add_option_function<std::string>(
         "--hours",
         [&options](const std::string& v) {
           char* end = nullptr;
           const double h = std::strtod(v.c_str(), &end);
           // The end pointer refuses leftovers such as the h in 3h, and the finite check refuses
           // inf and nan, which strtod accepts. The upper limit is twenty years of 365 days: 24 *
           // 365 * 20 = 175200 hours.
           if (v.empty() || end == nullptr || *end != '\0' || !std::isfinite(h) || h <= 0.0 ||
               h > 24.0 * 365.0 * 20.0) {
             Refuse("sim: --hours: expected game hours above 0 and at most 175200, got '" + v +
                    "'");
           }
           options.hours = h;
           options.hoursGiven = true;
         },
         "stop after H hours of game time")
      ->type_name("H");
  sim.add_option_function<std::string>(
         "--seed",
         [&options](const std::string& v) {
           // Any whole number that fits 64 bits will do, 0 included.
           if (!WholeNumber(v, options.seed))
             Refuse("sim: --seed: not a whole number: '" + v + "'");
         },
         "the first seed")
      ->type_name("N");
  sim.add_option_function<std::string>(
         "--seeds", [&options](const std::string& v) { TakeCount("--seeds", v, options.seeds); },
         "games per strategy and cohort")
      ->type_name("N");
  sim.add_option_function<std::string>(
         "--jobs", [&options](const std::string& v) { TakeCount("--jobs", v, options.jobs); },
         "games at once")
      ->type_name("J");
  sim.add_option_function<std::vector<std::string>>(
         "--set",
         [&options](const std::vector<std::string>& values) {
           // The values of repeated --set options arrive here together. They are added in the
           // order typed, and the first malformed one ends parsing.
           for (const std::string& v : values) {
             SceneOverride change;
             std::string why;
             if (!ParseSceneOverride(v, change, why)) Refuse("sim: --set " + why);
             options.sets.push_back(change);
           }
         },
         "change a scene value (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("TABLE.KEY=VALUE");
  // The files have default names, so `--csv` and `--plot` may stand alone.
  sim.add_option_function<std::vector<std::string>>(
         "--csv",
         [&options](const std::vector<std::string>& v) {
           // Without a file name the value comes as no entry or as an empty one, and both select
           // the default. So `--csv --plot a.svg` writes pitfolk-sim.csv and a.svg.
           options.csvPath = v.empty() || v.back().empty() ? "pitfolk-sim.csv" : v.back();
         },
         "the samples of every game as CSV")
      ->expected(0, 1)
      ->type_name("[FILE]");
  sim.add_option_function<std::vector<std::string>>(
         "--plot",
         [&options](const std::vector<std::string>& v) {
           options.plotPath = v.empty() || v.back().empty() ? "pitfolk-sim.svg" : v.back();
         },
         "population over time as SVG")
      ->expected(0, 1)
      ->type_name("[FILE.svg]");
  // These three are stored as typed. RunSimCommand reads an empty path as an option that was not
  // given.
  sim.add_option("--report", options.reportDir, "the report folder")->type_name("DIR");
  sim.add_option("--jobs-file", options.jobsFile, "one command per game into FILE")
      ->type_name("FILE");
  sim.add_option("--games", options.gamesDir, "the jobs' CSV folder")->type_name("DIR");
}

// Holds the rules that need more than one option and so cannot be checked in a callback, where the
// options still to come are unknown. Call it after the parser has run.
bool FinishSimOptions(SimOptions& options, std::string& message) {
  if (options.strategies.empty()) {
    message = "sim: --strategy is required (idle, finger, greedy, ads or checkin)";
    return false;
  }
  // Only --hours: play the whole time, whatever the population.
  if (options.hoursGiven && !options.untilGiven) options.until = UINT64_MAX;
  // When both limits were given, both stay in force.
  return true;
}

bool SimCommandLine::Parse(const std::vector<std::string>& args, SimOptions& options, bool& help,
                           std::string& message) {
  if (!ParseWith("sim", args, help, message,
                 [&options](CLI::App& app) { AddSimOptions(app, options); })) {
    return false;
  }
  // Help skips the final checks, so `pitfolk sim --help` works without the otherwise required
  // --strategy.
  return help || FinishSimOptions(options, message);
}

bool SimCommandLine::ParseMerge(const std::vector<std::string>& args, SimMergeOptions& options,
                                bool& help, std::string& message) {
  if (!ParseWith("sim merge", args, help, message, [&options](CLI::App& app) {
        // Has no leading dashes, so the parser takes it as positional: the words that belong to no
        // option become the folders.
        app.add_option("dirs", options.dirs, "folders of game CSVs");
        app.add_option("--report", options.reportDir, "the report folder");
      })) {
    return false;
  }
  // Checked after parsing so that help can be asked for without folders or a report.
  if (!help && (options.dirs.empty() || options.reportDir.empty())) {
    message = "sim merge: expected one or more folders of game CSVs and --report OUT";
    return false;
  }
  return true;
}

}  // namespace pitfolk

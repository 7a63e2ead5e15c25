/*
 * Stores one simulated game as a CSV file and reads it back. Each row repeats the game's identity
 * in its first five columns, then gives its kind and the columns that kind uses, so WriteRows and
 * Read must agree on the column order. Save writes a whole file under a temporary name and renames
 * it. LoadAll walks folders, picks game files by their header, passes each to Read, refuses
 * duplicates and sorts the rest, so the result does not depend on the order in which folders or
 * files were found.
 */
#include "app/sim_game_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "app/sim_options.h"
#include "app/sim_report.h"

namespace pitfolk {

namespace {

// Read compares the first line with this text exactly, kColumns must equal its number of names,
// and LoadAll recognises a game file by the first six of them. A changed column has to be carried
// through all three and through WriteRows.
constexpr const char* kHeader =
    "cohort,strategy,seed,variant,stopReason,row,game_seconds,play_seconds,population,currency,"
    "rate,purchases,what";
constexpr int kColumns = 13;

// The fields of one line, with RFC 4180 quotes.
std::vector<std::string> Fields(const std::string& line) {
  // Starts with one empty field and adds one per unquoted comma, so a trailing comma yields a last
  // empty field. For example a,"b,""c""", gives three fields: a, then b,"c" and then an empty one.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::string Seconds(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

bool Number(const std::string& text, double& v) {
  if (text.empty()) return false;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // The whole text must be a number, so 12x is refused because parsing stops at the x.
  return end != nullptr && *end == '\0';
}

bool Whole(const std::string& text, std::uint64_t& v) {
  // The digits are checked first because strtoull by itself would take a sign or leading blanks,
  // and would wrap -1 round to a huge count.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  v = std::strtoull(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

std::string SimGameFile::FileName(const SimResult& game) {
  // The scene values are not part of the name, which is why LoadAll puts the variant in front of
  // it to tell games apart.
  return std::string(CohortNameText(game.cohort)) + "-" + SimStrategyName(game.strategy) + "-" +
         std::to_string(game.seed) + ".csv";
}

void SimGameFile::WriteHeader(std::ostream& out) {
  out << kHeader << '\n';
}

void SimGameFile::WriteRows(const SimResult& g, std::ostream& out) {
  // The first five columns, shared by the rows of this game. Each loop below adds the other eight
  // and leaves the unused ones empty: an event writes five commas after its play time to skip
  // population, currency, rate and purchases, while a milestone fills population and writes four.
  const std::string who = std::string(CohortNameText(g.cohort)) + "," +
                          SimStrategyName(g.strategy) + "," + std::to_string(g.seed) + "," +
                          SimReport::CsvField(g.variant) + "," + SimStopName(g.stop) + ",";
  for (const SimSample& s : g.samples) {
    out << who << "sample," << Seconds(s.gameSeconds) << ',' << Seconds(s.playSeconds) << ','
        << s.population << ',' << s.currency << ',' << s.rate << ',' << s.purchases << ",\n";
  }
  for (const SimEvent& e : g.events) {
    out << who << (e.kind == SimEvent::Kind::Purchase ? "purchase," : "video,")
        << Seconds(e.gameSeconds) << ',' << Seconds(e.playSeconds) << ",,,,,"
        << SimReport::CsvField(e.what) << '\n';
  }
  for (const SimMilestone& m : g.milestones) {
    // A milestone that was not reached leaves both times empty, and Read takes the missing times
    // as reached = false.
    out << who << "milestone," << (m.reached ? Seconds(m.gameSeconds) : "") << ','
        << (m.reached ? Seconds(m.playSeconds) : "") << ',' << m.population << ",,,,"
        << (m.objective ? "objective" : "mark") << '\n';
  }
}

bool SimGameFile::Read(std::istream& in, const std::string& name, SimResult& game,
                       std::string& error) {
  game = SimResult{};
  std::string line;
  int number = 0;
  bool who = false;
  // Names the place as file:line, for example Control-greedy-3.csv:4, from the line counter as it
  // stands at the call.
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != kHeader) return fail("not a game file of pitfolk sim (expected its header)");
      continue;
    }
    if (line.empty()) continue;
    const std::vector<std::string> f = Fields(line);
    if (static_cast<int>(f.size()) != kColumns) {
      return fail("expected " + std::to_string(kColumns) + " fields, found " +
                  std::to_string(f.size()));
    }
    CohortName cohort{};
    SimStrategy strategy{};
    SimStop stop{};
    std::uint64_t seed = 0;
    if (!SimCohortFromName(f[0], cohort)) return fail("unknown cohort '" + f[0] + "'");
    if (!SimStrategyFromName(f[1], strategy)) return fail("unknown strategy '" + f[1] + "'");
    if (!Whole(f[2], seed)) return fail("seed '" + f[2] + "' is not a whole number");
    if (!SimStopFromName(f[4], stop)) return fail("unknown stopReason '" + f[4] + "'");
    // The first row fixes whose game this is; a later row that differs in any of the five values
    // fails the file, so rows of two games cannot be mixed.
    if (!who) {
      game.cohort = cohort;
      game.strategy = strategy;
      game.seed = seed;
      game.variant = f[3];
      game.stop = stop;
      who = true;
    } else if (cohort != game.cohort || strategy != game.strategy || seed != game.seed ||
               f[3] != game.variant || stop != game.stop) {
      return fail("a row of another game");
    }
    const std::string& row = f[5];
    double gameSeconds = 0.0;
    double playSeconds = 0.0;
    // False when either time is empty or malformed. Samples and events refuse that below, while a
    // milestone accepts it as not reached.
    const bool timed = Number(f[6], gameSeconds) && Number(f[7], playSeconds);
    if (row == "sample") {
      SimSample s;
      std::uint64_t rate = 0;
      std::uint64_t purchases = 0;
      if (!timed || !Whole(f[8], s.population) || !Whole(f[9], s.currency) || !Whole(f[10], rate) ||
          !Whole(f[11], purchases)) {
        return fail("a sample needs times, population, currency, rate and purchases");
      }
      s.gameSeconds = gameSeconds;
      s.playSeconds = playSeconds;
      s.rate = static_cast<std::int32_t>(rate);
      s.purchases = static_cast<int>(purchases);
      game.samples.push_back(s);
    } else if (row == "purchase" || row == "video") {
      if (!timed) return fail("an event needs its times");
      game.events.push_back(
          SimEvent{row == "purchase" ? SimEvent::Kind::Purchase : SimEvent::Kind::Video,
                   gameSeconds, playSeconds, f[12]});
    } else if (row == "milestone") {
      SimMilestone m;
      if (!Whole(f[8], m.population)) return fail("a milestone needs its population");
      m.reached = timed;
      m.gameSeconds = gameSeconds;
      m.playSeconds = playSeconds;
      m.objective = f[12] == "objective";
      game.milestones.push_back(m);
    } else {
      return fail("unknown row '" + row + "'");
    }
  }
  if (!who) {
    number = std::max(number, 1);
    return fail("no rows");
  }
  // Not stored in the file but derived from the stop reason.
  game.goalReached = game.stop == SimStop::Goal;
  return true;
}

bool SimGameFile::Save(const SimResult& game, const std::string& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = folder + "/" + FileName(game);
  // The temporary file lies in the same folder, so the rename stays within one file system. Its
  // .part ending also keeps LoadAll, which takes .csv files, from reading it while it is being
  // written.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    WriteHeader(out);
    WriteRows(game, out);
    out.close();
    // Checked after close, so a disk that fills up at the last flush is caught before the rename.
    // A folder that could not be created also shows up here, as a failed open.
    if (!out) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = "cannot write " + path + " (" + ec.message() + ")";
    return false;
  }
  return true;
}

bool SimGameFile::LoadAll(const std::vector<std::string>& folders, std::vector<SimResult>& games,
                          std::string& error) {
  games.clear();
  std::map<std::string, std::string> seen;  // a game's identity -> its file
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
      error = folder + ": not a folder";
      return false;
    }
    std::vector<std::filesystem::path> files;
    // The games/ subfolder is searched too, so a report folder can be given as it is.
    for (const std::string& dir : {folder, folder + "/games"}) {
      if (!std::filesystem::is_directory(dir, ec)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csv") {
          files.push_back(entry.path());
        }
      }
    }
    // Directory iteration has no defined order; sorting makes the same file be named in an error
    // on each run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      std::string firstLine;
      std::getline(in, firstLine);
      // Other CSVs of a report folder (its tables) are not games.
      if (firstLine.rfind("cohort,strategy,seed,variant,stopReason,row,", 0) != 0) continue;
      // Rewinds so that Read sees the header itself and counts lines from 1.
      in.seekg(0);
      SimResult game;
      if (!Read(in, path.string(), game, error)) return false;
      // With variant a.b=4 the identity is a.b=4|Control-greedy-3.csv, so the same cohort,
      // strategy and seed may appear once per set of scene values.
      const std::string id = game.variant + "|" + FileName(game);
      if (seen.count(id) != 0) {
        error = path.string() + ": the same game as " + seen[id];
        return false;
      }
      seen[id] = path.string();
      games.push_back(std::move(game));
    }
  }
  // Cohorts and strategies sort by their enum value, not by name, so reordering either enum
  // reorders the report.
  std::sort(games.begin(), games.end(), [](const SimResult& a, const SimResult& b) {
    return std::make_tuple(a.variant, static_cast<int>(a.cohort), static_cast<int>(a.strategy),
                           a.seed) < std::make_tuple(b.variant, static_cast<int>(b.cohort),
                                                     static_cast<int>(b.strategy), b.seed);
  });
  if (games.empty()) {
    error = "no game files found in the folders given";
    return false;
  }
  return true;
}

}  // namespace pitfolk

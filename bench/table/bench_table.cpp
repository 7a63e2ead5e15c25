// The one table `make bench` ends with, from the JSON results of the benchmark programs: frame
// cost as the crowd grows, the ten-minute game, the sim's greedy game, our physics step against
// Bullet alone on the same scene, the count display against GMP and std::to_chars, and the
// balancing lab's games and matrix.
//
// Every figure is the median of the repetitions run, with its spread (half the range between the
// fastest and the slowest, over the median). With --baseline DIR, a saved set of results, each
// figure is followed by the saved one and the ratio now/saved.
//
// usage: bench-table [--baseline DIR] RESULT.json...
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A frame at 30 frames a second.
constexpr double kBudgetMs = 1000.0 / 30.0;

// The repetitions of each run, by its name ("BM_FullFieldWalking/300/iterations:1500").
using Runs = std::map<std::string, std::vector<json>>;

// Google Benchmark writes NaN and inf for the spread of a counter that never varies; JSON has
// neither, so they are read as null.
std::string WithoutNonNumbers(std::string text) {
  // The text is changed before parsing, since one bare NaN would make the parser reject the whole
  // file. Each word keeps its leading ": " so that only text in the position of a value matches,
  // with one space after the colon.
  for (const char* word :
       {": NaN", ": -NaN", ": -nan", ": nan", ": -Infinity", ": Infinity", ": -inf", ": inf"}) {
    const std::size_t length = std::strlen(word);
    // The search resumes at the replaced spot. This ends because ": null" matches none of the
    // words.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
      text.replace(at, length, ": null");
    }
  }
  return text;
}

// Adds one result file to `runs`. A file that can't be opened, isn't valid JSON or has no
// "benchmarks" adds nothing and prints nothing, and main only notices if nothing at all was
// loaded. Files that hold the same run name pool their repetitions under that one key.
void LoadFile(const std::string& path, Runs& runs) {
  std::ifstream in(path);
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The last argument turns off exceptions: bad JSON comes back as a discarded value, tested on
  // the next line.
  json j = json::parse(WithoutNonNumbers(buffer.str()), nullptr, false);
  if (j.is_discarded() || !j.contains("benchmarks")) return;
  for (const json& b : j["benchmarks"]) {
    // Aggregates are worked out here, from the repetitions themselves.
    if (b.value("run_type", "iteration") != "iteration" || b.contains("error_occurred")) continue;
    // Repetitions of one benchmark share their run name, which is what gathers them into one
    // vector.
    const std::string name = b.value("run_name", b.value("name", ""));
    if (!name.empty()) runs[name].push_back(b);
  }
}

// Loads the .json files directly inside `dir`, without descending into subfolders. A folder that
// can't be opened sets `ec` and yields no entries, so the caller sees an empty result. The order
// of the files doesn't matter, because Get sorts the values it uses.
Runs LoadDir(const std::string& dir) {
  Runs runs;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".json") LoadFile(entry.path().string(), runs);
  }
  return runs;
}

// A figure over its repetitions; none when the run or its field is missing.
struct Figure {
  // Negative means unknown, and Text prints it as "-".
  double median = -1.0;
  double spread = 0.0;  // half the range, over the median
  // Repetitions that had a usable value, which can be fewer than were run.
  int count = 0;
  [[nodiscard]] bool known() const { return count > 0; }
};

// Reads one number from one repetition, or -1 when it is missing or was turned into null. "cpu_ns"
// and "real_ns" are not fields of the JSON: they stand for cpu_time and real_time converted to
// nanoseconds by the run's own unit, so a cpu_time of 2.5 with unit "us" gives 2500. Other keys
// are read as they are, counters included.
double Value(const json& run, const std::string& key) {
  if (key == "cpu_ns" || key == "real_ns") {
    const double t = run.value(key == "cpu_ns" ? "cpu_time" : "real_time", -1.0);
    const std::string unit = run.value("time_unit", "ns");
    const double scale = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1.0;
    return t < 0.0 ? -1.0 : t * scale;
  }
  if (!run.contains(key) || !run[key].is_number()) return -1.0;
  return run[key].get<double>();
}

// The first run whose name starts with `prefix`.
Figure Get(const Runs& runs, const std::string& prefix, const std::string& key,
           double scale = 1.0) {
  // The map is sorted, so "first" means first in name order. A prefix closed by a slash, such as
  // ".../150/", can't pick up a run of 1500.
  Figure f;
  for (const auto& [name, reps] : runs) {
    if (name.rfind(prefix, 0) != 0) continue;
    std::vector<double> values;
    for (const json& r : reps) {
      // Value's -1 is dropped here, so a repetition without the field doesn't pull the median
      // down.
      const double v = Value(r, key);
      if (v >= 0.0) values.push_back(v * scale);
    }
    // The search stops at the first matching name even if it lacks the field; later matches are
    // not tried.
    if (values.empty()) return f;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count takes the mean of the two middle values: 1, 2, 3, 4 gives 2.5. For 10, 12, 20
    // the median is 12 and the spread 0.5 * (20 - 10) / 12, about 0.42.
    f.median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    f.spread = f.median > 0.0 ? 0.5 * (values.back() - values.front()) / f.median : 0.0;
    f.count = static_cast<int>(n);
    return f;
  }
  return f;
}

// Formats one figure, with "-" for the negative values that mark an unknown. `format` must take
// exactly one double; results longer than 47 characters are cut.
std::string Text(double v, const char* format) {
  if (v < 0.0) return "-";
  char text[48];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// "0.204 +-3%" (the spread shown once there are repetitions to spread).
std::string Cell(const Figure& f, const char* format) {
  if (!f.known()) return "-";
  std::string s = Text(f.median, format);
  if (f.count > 1) s += " +-" + Text(100.0 * f.spread, "%.1f") + "%";
  return s;
}

// Gives a / b, or -1 when either side is unknown or b is zero, which Text then shows as "-".
double Ratio(const Figure& a, const Figure& b) {
  return a.known() && b.known() && b.median > 0.0 ? a.median / b.median : -1.0;
}

// Borrows both result sets, so they must outlive the table; main keeps them as locals.
struct Table {
  const Runs& now;
  const Runs* saved;  // null: no baseline

  // "  saved 0.198  1.03x" after a figure, when there is a baseline.
  [[nodiscard]] std::string Against(const std::string& prefix, const std::string& key,
                                    const char* format, double scale = 1.0) const {
    // Without a baseline the column vanishes. With one that lacks this run, both cells show "-"
    // and the row keeps its shape.
    if (saved == nullptr) return "";
    const Figure old = Get(*saved, prefix, key, scale);
    // Both sides use the same scale, so the ratio doesn't depend on the unit. Below 1.00x means
    // the figure is now smaller than the saved one.
    const Figure cur = Get(now, prefix, key, scale);
    char text[96];
    std::snprintf(text, sizeof text, "  %-14s %s", Cell(old, format).c_str(),
                  Text(Ratio(cur, old), "%.2fx").c_str());
    return text;
  }
  [[nodiscard]] const char* SavedHeader() const {
    return saved != nullptr ? "  saved          now/saved" : "";
  }
};

void FullField(const Table& t) {
  std::printf(
      "\nFull field in \"Main\", every agent walking, the game's own queries; frame cost in CPU\n"
      "time, against the 33.3 ms budget and per agent against 150 (larger fields: a copy of the\n"
      "scene with a bigger pool and a deeper walkway)\n");
  std::printf("  %-7s %-8s %-14s %-12s %-14s %-12s %-8s%s\n", "agents", "walking", "frame ms",
              "of budget", "physics ms", "us/agent", "vs 150", t.SavedHeader());
  // The reference for the "vs 150" column; without it, every ratio in the table is unknown.
  const Figure per150 = Get(t.now, "BM_FullFieldWalking/150/", "agent_us");
  bool budgetMet = true;
  int budgetRows = 0;
  // The largest departure from 150's cost per agent, in either direction; 1.0 means none.
  double flattest = 1.0;
  int flatRows = 0;
  for (int agents : {150, 300, 600, 1200}) {
    const std::string prefix = "BM_FullFieldWalking/" + std::to_string(agents) + "/";
    const Figure frame = Get(t.now, prefix, "frame_ms");
    const Figure pct = Get(t.now, prefix, "budget_pct");
    const Figure perAgent = Get(t.now, prefix, "agent_us");
    const double ratio = Ratio(perAgent, per150);
    // Only the two sizes with a goal count here: 1 % of the 33.3 ms frame is about 0.33 ms for 150
    // agents, 2 % about 0.67 ms for 300.
    if ((agents == 150 || agents == 300) && pct.known()) {
      budgetMet = budgetMet && pct.median <= (agents == 150 ? 1.0 : 2.0);
      ++budgetRows;
    }
    if (ratio > 0.0 && agents != 150) {
      // A ratio below 1 is inverted so that cheaper counts as a departure too: 0.80 becomes 1.25
      // and misses the 1.2 limit.
      flattest = std::max(flattest, std::max(ratio, 1.0 / ratio));
      ++flatRows;
    }
    std::printf("  %-7d %-8s %-14s %-12s %-14s %-12s %-8s%s\n", agents,
                Text(Get(t.now, prefix, "walking").median, "%.0f").c_str(),
                Cell(frame, "%.3f").c_str(), (Text(pct.median, "%.2f") + " %").c_str(),
                Cell(Get(t.now, prefix, "physics_step_ms"), "%.3f").c_str(),
                Cell(perAgent, "%.2f").c_str(), Text(ratio, "%.2fx").c_str(),
                t.Against(prefix, "frame_ms", "%.3f").c_str());
  }
  // A verdict needs all its rows, two for the budget and three for the larger fields; otherwise it
  // reads "not measured" rather than passing on partial results.
  std::printf("  goals: 150 within 1 %%, 300 within 2 %%: %s; us/agent within 20 %% of 150's: %s\n",
              budgetRows < 2 ? "not measured"
              : budgetMet    ? "met"
                             : "not met",
              flatRows < 3      ? "not measured"
              : flattest <= 1.2 ? "met"
                                : "not met");
}

void WholeGames(const Table& t) {
  std::printf(
      "\nTen-minute game in \"Main\", full production, a finger held on the agent nearest the\n"
      "hole (the whole physics step, ours and Bullet's, in CPU time)\n");
  std::printf("  %-28s %-14s%s\n", "", "seconds", t.SavedHeader());
  std::printf("  %-28s %-14s%s\n", "game, wall time",
              Cell(Get(t.now, "BM_TenMinuteGame", "wall_s"), "%.2f").c_str(),
              t.Against("BM_TenMinuteGame", "wall_s", "%.2f").c_str());
  std::printf("  %-28s %-14s%s\n", "game, CPU time",
              Cell(Get(t.now, "BM_TenMinuteGame", "cpu_s"), "%.2f").c_str(),
              t.Against("BM_TenMinuteGame", "cpu_s", "%.2f").c_str());
  std::printf("  %-28s %-14s%s\n", "physics step",
              Cell(Get(t.now, "BM_TenMinuteGame", "physics_step_s"), "%.2f").c_str(),
              t.Against("BM_TenMinuteGame", "physics_step_s", "%.2f").c_str());
  std::printf("\nThe sim's greedy player from a new game to 7 B, Control cohort (CPU time)\n");
  // The 2 is the strategy's number in the run name, the same index that BalancingLab lists as
  // "greedy".
  std::printf("  %-28s %-14s%s\n", "CPU seconds",
              Cell(Get(t.now, "BM_SimGame/2/", "cpu_s"), "%.1f").c_str(),
              t.Against("BM_SimGame/2/", "cpu_s", "%.1f").c_str());
}

void Physics(const Table& t) {
  std::printf(
      "\nPhysics, one 0.02 s step in CPU time: ours against Bullet alone (its own world,\n"
      "broadphase and queries) on the same scene, with the same agents, walk and queries\n");
  std::printf("  %-6s %-9s %-11s %-7s %-14s %-14s %-12s%s\n", "scene", "crowd", "queries", "agents",
              "ours us", "Bullet us", "ours/Bullet", t.SavedHeader());
  struct Row {
    const char* scene;
    const char* walk;
    const char* queries;
    int agents;
  };
  const Row rows[] = {
      {"pit", "walking", "queries", 150},      {"pit", "walking", "queries", 200},
      {"pit", "walking", "queries", 300},      {"pit", "walking", "no_queries", 200},
      {"plane", "walking", "no_queries", 150}, {"plane", "walking", "no_queries", 200},
      {"plane", "walking", "no_queries", 300}, {"pit", "standing", "no_queries", 200},
  };
  for (const Row& r : rows) {
    // Builds for example "/pit/walking/queries/150/". Both engines' run names share this tail,
    // which is what pairs them on the same scene.
    const std::string tail = std::string("/") + r.scene + "/" + r.walk + "/" + r.queries + "/" +
                             std::to_string(r.agents) + "/";
    // The factor 1e6 turns seconds into microseconds, so a step of 0.000204 prints as 204.0.
    const Figure ours = Get(t.now, "Physics/ours" + tail, "step", 1e6);
    const Figure bullet = Get(t.now, "Physics/bullet" + tail, "step", 1e6);
    std::printf("  %-6s %-9s %-11s %-7d %-14s %-14s %-12s%s\n", r.scene, r.walk,
                std::strcmp(r.queries, "queries") == 0 ? "on" : "off", r.agents,
                Cell(ours, "%.1f").c_str(), Cell(bullet, "%.1f").c_str(),
                Text(Ratio(ours, bullet), "%.2f").c_str(),
                t.Against("Physics/ours" + tail, "step", "%.1f", 1e6).c_str());
  }
}

void CountText(const Table& t) {
  std::printf("\nCount to label text (ns per count)\n");
  std::printf("  %-8s %-12s %-12s %-12s %-10s%s\n", "digits", "ours", "GMP", "to_chars", "ours/GMP",
              t.SavedHeader());
  for (int digits : {4, 8, 12, 16, 20}) {
    const std::string d = std::to_string(digits);
    // These prefixes end at the digits, without a slash. A run for 4 still wins over one for 40,
    // since it sorts first.
    const Figure ours = Get(t.now, "BM_DisplayRule/" + d, "cpu_ns");
    const Figure gmp = Get(t.now, "BM_GmpSetUiGetStr/" + d, "cpu_ns");
    const Figure chars = Get(t.now, "BM_ToChars/" + d, "cpu_ns");
    std::printf("  %-8d %-12s %-12s %-12s %-10s%s\n", digits, Cell(ours, "%.1f").c_str(),
                Cell(gmp, "%.1f").c_str(), Cell(chars, "%.1f").c_str(),
                Text(Ratio(ours, gmp), "%.2f").c_str(),
                t.Against("BM_DisplayRule/" + d, "cpu_ns", "%.1f").c_str());
  }
}

// The balancing lab: Control is the slowest cohort to the goal, so its games bound the rest.
void BalancingLab(const Table& t) {
  std::printf("\nBalancing lab, one game per strategy, Control cohort, to 7B or the early stop\n");
  std::printf("  %-10s %-14s %-10s %-12s %-10s %-8s%s\n", "strategy", "CPU s", "of 180 s",
              "memory MB", "of 64 MB", "end", t.SavedHeader());
  // The position is the strategy's number in the run name, so this order must follow the
  // SimStrategy values that bench_sim runs.
  const char* names[] = {"idle", "finger", "greedy", "ads", "checkin"};
  double sum = 0.0;
  double longest = 0.0;
  bool all = true;
  for (int i = 0; i < 5; ++i) {
    const std::string prefix = "BM_SimGame/" + std::to_string(i) + "/";
    const Figure cpu = Get(t.now, prefix, "cpu_s");
    const Figure mb = Get(t.now, prefix, "max_rss_mb");
    all = all && cpu.known();
    sum += cpu.known() ? cpu.median : 0.0;
    // An unknown median is -1 and can't exceed the starting 0.
    longest = std::max(longest, cpu.median);
    // The counters are 0 or 1 per game, so a median above 0.5 means that most repetitions ended
    // that way. "hours" is what remains when neither does.
    const char* end = !cpu.known()                                 ? "-"
                      : Get(t.now, prefix, "goal").median > 0.5    ? "goal"
                      : Get(t.now, prefix, "stalled").median > 0.5 ? "stalled"
                                                                   : "hours";
    std::printf("  %-10s %-14s %-10s %-12s %-10s %-8s%s\n", names[i], Cell(cpu, "%.1f").c_str(),
                Text(cpu.known() ? 100.0 * cpu.median / 180.0 : -1.0, "%.0f %%").c_str(),
                Cell(mb, "%.0f").c_str(),
                Text(mb.known() ? 100.0 * mb.median / 64.0 : -1.0, "%.0f %%").c_str(), end,
                t.Against(prefix, "cpu_s", "%.1f").c_str());
  }
  // One missing strategy would make the sum too low, so the matrix line is left out altogether.
  if (all) {
    // 8 cohorts x 3 seeds of each strategy; on 15 cores no faster than the longest game.
    const double cpuMinutes = 24.0 * sum / 60.0;
    // With games adding up to 300 s, the matrix takes 24 * 300 / 60 = 120 CPU-minutes, or 8
    // minutes on 15 cores. If the longest game alone lasts 600 s, the answer is 10 minutes
    // instead, since one game can't be split.
    const double wallMinutes = std::max(cpuMinutes / 15.0, longest / 60.0);
    std::printf(
        "Matrix 8 cohorts x 5 strategies x 3 seeds: at most %.0f CPU-min; on 15 cores at "
        "least %.1f min wall (target 30, moonshot 10)\n",
        cpuMinutes, wallMinutes);
  }
}

}  // namespace

// Loads the results, then prints the sections in a fixed order. A section whose benchmarks weren't
// run still prints, with "-" in its cells, so a partial set of files is accepted. It returns 1
// only when the baseline folder or the results given hold no runs.
int main(int argc, char** argv) {
  Runs now;
  Runs saved;
  bool haveBaseline = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc) {
      // Takes the folder name as well, so the loop doesn't read it as a result file.
      saved = LoadDir(argv[++i]);
      if (saved.empty()) {
        std::fprintf(stderr, "bench-table: no results in the baseline folder %s\n", argv[i]);
        return 1;
      }
      haveBaseline = true;
      continue;
    }
    LoadFile(argv[i], now);
  }
  if (now.empty()) {
    std::fprintf(stderr, "bench-table: no benchmark results given\n");
    return 1;
  }
  // The heading shows the highest repetition count found in any run; single figures may rest on
  // fewer.
  int repetitions = 0;
  for (const auto& [name, reps] : now) {
    for (const json& r : reps) repetitions = std::max(repetitions, r.value("repetitions", 1));
  }
  // A null pointer, not an empty set, tells the table that there is no baseline.
  const Table table{now, haveBaseline ? &saved : nullptr};
  std::printf("\n== Summary (one core; medians of %d repetitions, +- half their range)\n",
              repetitions);
  FullField(table);
  WholeGames(table);
  Physics(table);
  CountText(table);
  BalancingLab(table);
  return 0;
}

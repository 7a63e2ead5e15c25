// The one table `make bench` ends with, from the JSON results of the benchmark programs:
// frame cost as the crowd grows, the ten-minute game, our physics step against Bullet alone,
// the count display against GMP and std::to_chars, and the balancing lab's games and matrix.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A frame at 30 frames a second.
constexpr double kBudgetMs = 1000.0 / 30.0;

// Every run of every file, by its name ("BM_FullFieldWalking/300/iterations:1500").
std::map<std::string, json> Load(int argc, char** argv) {
  std::map<std::string, json> runs;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    if (!in) continue;
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("benchmarks")) continue;
    for (const json& b : j["benchmarks"]) {
      if (b.contains("name") && b["name"].is_string()) runs[b["name"].get<std::string>()] = b;
    }
  }
  return runs;
}

// The first run whose name starts with `prefix`, or null.
const json* Find(const std::map<std::string, json>& runs, const std::string& prefix) {
  for (const auto& [name, run] : runs) {
    if (name.rfind(prefix, 0) == 0 && !run.contains("error_occurred")) return &run;
  }
  return nullptr;
}

double Field(const json* run, const char* key) {
  if (run == nullptr || !run->contains(key) || !(*run)[key].is_number()) return -1.0;
  return (*run)[key].get<double>();
}

// Nanoseconds per iteration whatever unit the run was reported in.
double Nanoseconds(const json* run) {
  const double t = Field(run, "cpu_time");
  if (t < 0.0) return -1.0;
  const std::string unit = run->value("time_unit", "ns");
  if (unit == "us") return t * 1e3;
  if (unit == "ms") return t * 1e6;
  if (unit == "s") return t * 1e9;
  return t;
}

std::string Cell(double v, const char* format) {
  if (v < 0.0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const auto runs = Load(argc, argv);
  if (runs.empty()) {
    std::fprintf(stderr, "bench-table: no benchmark results given\n");
    return 1;
  }
  std::printf("\n== Summary (one core)\n\n");
  std::printf("Full field, every agent walking: frame cost\n");
  std::printf("  %-8s %-10s %-12s %-12s %-10s %s\n", "agents", "frame ms", "of 33.3 ms", "us/agent",
              "vs 150", "Bullet alone");
  double perAgent150 = -1.0;
  for (int agents : {150, 300, 600, 1200}) {
    const json* r = Find(runs, "BM_FullFieldWalking/" + std::to_string(agents) + "/");
    const double perAgent = Field(r, "agent_us");
    if (agents == 150) perAgent150 = perAgent;
    const double ratio = perAgent > 0.0 && perAgent150 > 0.0 ? perAgent / perAgent150 : -1.0;
    // The floor under the frame: as many capsules walking on a plane in Bullet alone, for as
    // many steps as a frame takes.
    const double rawStep =
        Field(Find(runs, "BM_RawBulletPlane/" + std::to_string(agents) + "/"), "step");
    const double steps = Field(r, "steps_per_frame");
    const double floorPct =
        rawStep > 0.0 && steps > 0.0 ? 100.0 * rawStep * steps * 1e3 / kBudgetMs : -1.0;
    std::printf("  %-8d %-10s %-12s %-12s %-10s %s\n", agents,
                Cell(Field(r, "frame_ms"), "%.3f").c_str(),
                (Cell(Field(r, "budget_pct"), "%.2f") + " %").c_str(),
                Cell(perAgent, "%.2f").c_str(), Cell(ratio, "%.2fx").c_str(),
                floorPct > 0.0 ? (Cell(floorPct, "%.2f") + " %").c_str() : "-");
  }
  const json* game = Find(runs, "BM_TenMinuteGame");
  std::printf("\nTen-minute game, finger held, full production: %s s wall (Bullet's step %s s)\n",
              Cell(Field(game, "wall_s"), "%.2f").c_str(),
              Cell(Field(game, "bullet_step_s"), "%.2f").c_str());

  std::printf("\nPhysics, one 0.02 s step of a walking crowd\n");
  std::printf("  %-8s %-14s %-14s %-16s %-12s %s\n", "agents", "field us", "plane us",
              "Bullet plane us", "field/Bullet", "plane/Bullet");
  for (int agents : {150, 200, 300}) {
    const std::string a = std::to_string(agents);
    const double field = Field(Find(runs, "BM_FieldWithQueries/" + a + "/"), "step") * 1e6;
    const double plane = Field(Find(runs, "BM_FloorPlane/" + a + "/"), "step") * 1e6;
    const double raw = Field(Find(runs, "BM_RawBulletPlane/" + a + "/"), "step") * 1e6;
    std::printf("  %-8d %-14s %-14s %-16s %-12s %s\n", agents, Cell(field, "%.1f").c_str(),
                Cell(plane, "%.1f").c_str(), Cell(raw, "%.1f").c_str(),
                Cell(field > 0.0 && raw > 0.0 ? field / raw : -1.0, "%.2f").c_str(),
                Cell(plane > 0.0 && raw > 0.0 ? plane / raw : -1.0, "%.2f").c_str());
  }

  std::printf("\nCount to label text (ns per count)\n");
  std::printf("  %-8s %-12s %-12s %-12s %s\n", "digits", "ours", "GMP", "to_chars", "ours/GMP");
  for (int digits : {4, 8, 12, 16, 20}) {
    const std::string d = std::to_string(digits);
    const double ours = Nanoseconds(Find(runs, "BM_DisplayRule/" + d));
    const double gmp = Nanoseconds(Find(runs, "BM_GmpSetUiGetStr/" + d));
    const double chars = Nanoseconds(Find(runs, "BM_ToChars/" + d));
    std::printf("  %-8d %-12s %-12s %-12s %s\n", digits, Cell(ours, "%.1f").c_str(),
                Cell(gmp, "%.1f").c_str(), Cell(chars, "%.1f").c_str(),
                Cell(ours > 0.0 && gmp > 0.0 ? ours / gmp : -1.0, "%.2f").c_str());
  }

  // The balancing lab: Control is the slowest cohort to the goal, so its games bound the rest.
  std::printf("\nBalancing lab, one game per strategy, Control cohort, to 7B or the early stop\n");
  std::printf("  %-10s %-10s %-10s %-12s %-10s %s\n", "strategy", "CPU s", "of 180 s", "memory MB",
              "of 64 MB", "end");
  const char* names[] = {"idle", "finger", "greedy", "ads", "checkin"};
  double sum = 0.0;
  double longest = 0.0;
  bool all = true;
  for (int i = 0; i < 5; ++i) {
    const json* r = Find(runs, "BM_SimGame/" + std::to_string(i) + "/");
    const double cpu = Field(r, "cpu_s");
    const double mb = Field(r, "max_rss_mb");
    all = all && cpu >= 0.0;
    sum += cpu > 0.0 ? cpu : 0.0;
    longest = std::max(longest, cpu);
    const char* end = r == nullptr                ? "-"
                      : Field(r, "goal") > 0.5    ? "goal"
                      : Field(r, "stalled") > 0.5 ? "stalled"
                                                  : "hours";
    std::printf("  %-10s %-10s %-10s %-12s %-10s %s\n", names[i], Cell(cpu, "%.1f").c_str(),
                Cell(cpu >= 0.0 ? 100.0 * cpu / 180.0 : -1.0, "%.0f %%").c_str(),
                Cell(mb, "%.0f").c_str(),
                Cell(mb >= 0.0 ? 100.0 * mb / 64.0 : -1.0, "%.0f %%").c_str(), end);
  }
  if (all) {
    // 8 cohorts x 3 seeds of each strategy; on 15 cores no faster than the longest game.
    const double cpuMinutes = 24.0 * sum / 60.0;
    const double wallMinutes = std::max(cpuMinutes / 15.0, longest / 60.0);
    std::printf(
        "Matrix 8 cohorts x 5 strategies x 3 seeds: at most %.0f CPU-min; on 15 cores at "
        "least %.1f min wall (target 30, moonshot 10)\n",
        cpuMinutes, wallMinutes);
  }
  return 0;
}

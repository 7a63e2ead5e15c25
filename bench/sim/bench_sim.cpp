// Whole simulated games to the goal, one strategy each, in the Control cohort (the slowest to
// reach it): the CPU time and the memory of each game, measured on its own child process as
// the balancing lab runs them. The summary table turns them into the matrix's figures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/sim_bot.h"
#include "app/sim_options.h"

namespace {

using pitfolk::SimOptions;
using pitfolk::SimStrategy;

void BM_SimGame(benchmark::State& state) {
  // The scenes of this source tree, unless the caller names others.
  ::setenv("PITFOLK_ASSETS_DIR", PITFOLK_SOURCE_DIR "/assets", 0);
  const auto strategy = static_cast<SimStrategy>(state.range(0));
  state.SetLabel(pitfolk::SimStrategyName(strategy));
  for (auto _ : state) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      SimOptions options;
      const pitfolk::SimResult r = pitfolk::RunSimulatedPlayer(strategy, options);
      // The game's end as the exit code: 0 goal, 1 stalled, 2 hours, 3 not played.
      ::_exit(r.stop == pitfolk::SimStop::Goal      ? 0
              : r.stop == pitfolk::SimStop::Stalled ? 1
              : r.stop == pitfolk::SimStop::Hours   ? 2
                                                    : 3);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 3) {
      state.SkipWithError("the game's process failed");
      return;
    }
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    state.SetIterationTime(cpu);
    state.counters["cpu_s"] = cpu;
    state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["goal"] = WEXITSTATUS(status) == 0 ? 1.0 : 0.0;
    state.counters["stalled"] = WEXITSTATUS(status) == 1 ? 1.0 : 0.0;
  }
}
BENCHMARK(BM_SimGame)
    ->DenseRange(static_cast<int>(SimStrategy::Idle), static_cast<int>(SimStrategy::Checkin))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

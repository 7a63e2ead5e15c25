// What the shops and the boost clock ask many times a frame: the cohort (up to eight times a
// physics step), prices, and the shops' refresh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/cohorts/ab_test_manager.h"
#include "game/economy/price_formula.h"
#include "game/state/cohort_features.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {
namespace {

// A scene with one cohort source and services answering `cohort`.
struct CohortScene {
  explicit CohortScene(std::string cohort) : platform(log) {
    log.SetEchoToStderr(false);
    PublisherServicesCalls calls;
    calls.getPlayerCohort = [text = std::move(cohort)] { return text; };
    calls.owner = std::make_shared<int>(0);
    TarvikPlexa::Install(std::move(calls));
    platform.scenes.Register("S", [this](Scene& s) {
      manager = &s.CreateObject("ABTestManager").AddComponent<ABTestManager>();
    });
    platform.scenes.LoadSceneNow("S");
  }
  ~CohortScene() {
    platform.scenes.Shutdown();
    TarvikPlexa::Uninstall();
  }
  Log log;
  Platform platform;
  ABTestManager* manager = nullptr;
};

void BM_CohortOfAKnownText(benchmark::State& state) {
  CohortScene s("AB15 All Except Fast Level - Android");
  for (auto _ : state) benchmark::DoNotOptimize(s.manager->GetPlayerCohort());
}
BENCHMARK(BM_CohortOfAKnownText);

// No text yet: every call asks the services again.
void BM_CohortWhileTheServicesHaveNone(benchmark::State& state) {
  CohortScene s("");
  for (auto _ : state) benchmark::DoNotOptimize(s.manager->GetPlayerCohort());
}
BENCHMARK(BM_CohortWhileTheServicesHaveNone);

void BM_FeatureSwitchOfTheCohort(benchmark::State& state) {
  CohortScene s("AB13 Moving Hole - iOS");
  for (auto _ : state) benchmark::DoNotOptimize(s.manager->features().movingHole);
}
BENCHMARK(BM_FeatureSwitchOfTheCohort);

void BM_Price(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PriceFormula::Price(5000.0f, 1.3f, n));
    n = (n + 1) & 63;
  }
}
BENCHMARK(BM_Price);

}  // namespace
}  // namespace pitfolk

BENCHMARK_MAIN();

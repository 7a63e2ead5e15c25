// The population's cost on one core, headless: a full field of agents walking (the whole
// frame, and the game's own share: everything but the whole physics step, ours and Bullet's) for
// 150 to 1200 agents, and a ten-minute game with the finger held on the crowd. Frame costs are the
// thread's processor time, so a busy machine does not inflate them; the game's length is wall
// time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/main_scene_manager.h"
#include "game/population/game_controller.h"
#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/fixed_step_world.h"
#include "platform/game_loop.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"
#include "platform/store/key_value_store.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/game_scenes.h"

namespace pitfolk {
namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time: what a frame costs on one core, however busy the machine.
struct CpuClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<CpuClock, duration>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
  }
};
constexpr float kFrame = 1.0f / 30.0f;
constexpr double kBudgetMs = 1000.0 / 30.0;

// The loop's fixed step with the whole physics step (PhysicsWorld::Step: pending moves, Bullet's
// step, poses read back, trigger entries) timed apart.
class TimedWorld final : public FixedStepWorld {
 public:
  explicit TimedWorld(PhysicsWorld& world) : world_(world) {}
  void FixedStep(float dt) override {
    world_.SyncFromScene();
    const auto t0 = CpuClock::now();
    world_.Step(dt);
    stepNs += std::chrono::duration_cast<std::chrono::nanoseconds>(CpuClock::now() - t0).count();
    world_.DeliverTriggers();
  }
  long long stepNs = 0;

 private:
  PhysicsWorld& world_;
};

struct Game {
  Log log;
  PhysicsWorld world;
  TimedWorld timed{world};
  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory(log);
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GameLoop> loop;
  std::string dataDir;

  explicit Game(const std::string& assetsDir = std::string(PITFOLK_SOURCE_DIR) + "/assets") {
    log.SetEchoToStderr(false);
    dataDir = (std::filesystem::temp_directory_path() / "pitfolk-bench-population").string();
    std::filesystem::create_directories(dataDir);
    platform = std::make_unique<Platform>(log);
    platform->SetStore(store.get());
    platform->SetPhysics(&world, &timed);
    platform->clock.UseGameTime(1800000000.0);
    platform->reachability.SetOverride(true);
    loop = std::make_unique<GameLoop>(*platform);
    GameOptions options;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir;
    std::string error;
    if (!RegisterGameScenes(*platform, options, error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  ~Game() {
    platform->scenes.Shutdown();
    TarvikPlexa::Uninstall();
  }
  MainSceneManager& msm() { return *platform->scenes.FindFirstComponent<MainSceneManager>(); }
  Pool& pool() { return *platform->scenes.FindFirstComponent<Pool>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop->RunFrame(kFrame);
  }
};

// A crowd on the walkway behind the pit, 15 abreast, rows 0.45 apart, facing the hole.
std::vector<glm::vec3> CrowdPositions(int agents = 150) {
  std::vector<glm::vec3> at;
  for (int i = 0; i < agents; ++i) {
    const int row = i / 15;
    const int col = i % 15;
    at.push_back(
        {-5.6f + 0.8f * static_cast<float>(col), 0.8f, 3.5f + 0.45f * static_cast<float>(row)});
  }
  return at;
}

// Replaces one line of a scene file; the copy is of no use if the line is not there.
bool ReplaceLine(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

// A copy of the shipped scenes whose "Main" pools `agents` agents, shows as many, and has a
// walkway deep enough for them; the buildings stand behind it. Empty on failure.
std::string SceneCopy(int agents) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("pitfolk-bench-scenes-" + std::to_string(agents));
  std::error_code ec;
  fs::create_directories(dir / "scenes", ec);
  const fs::path source = fs::path(PITFOLK_SOURCE_DIR) / "assets" / "scenes";
  for (const auto& entry : fs::directory_iterator(source, ec)) {
    fs::copy_file(entry.path(), dir / "scenes" / entry.path().filename(),
                  fs::copy_options::overwrite_existing, ec);
  }
  std::ifstream in(source / "Main.toml");
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  const int rows = (agents + 14) / 15;
  // The crowd reaches z = 3.5 + 0.45 rows; the walkway runs from 0.3 to two units past it.
  const float back = 3.5f + 0.45f * static_cast<float>(rows) + 2.0f;
  const float centre = 0.5f * (0.3f + back);
  const float depth = back - 0.3f;
  const float buildings = back + 1.0f;
  char ground[160];
  std::snprintf(ground, sizeof ground, "center = [0.0, 0.55, %.2f]\nsize = [12.0, 0.5, %.2f]",
                centre, depth);
  bool ok = ReplaceLine(text, "center = [0.0, 0.55, 4.4]\nsize = [12.0, 0.5, 8.2]", ground);
  ok = ReplaceLine(text, "rows = 10", "rows = " + std::to_string(rows)) && ok;
  ok = ReplaceLine(text, "numStickmenVisibleInGame = 150",
                   "numStickmenVisibleInGame = " + std::to_string(agents)) &&
       ok;
  for (const char* x : {"-4.0", "-0.9", "4.0"}) {
    char building[96];
    std::snprintf(building, sizeof building, "[%s, 0.8, %.2f]", x, buildings);
    char lot[96];
    std::snprintf(lot, sizeof lot, "[%s, 0.81, %.2f]", x, buildings);
    ok = ReplaceLine(text, std::string("[") + x + ", 0.8, 6.8]", building) && ok;
    ok = ReplaceLine(text, std::string("[") + x + ", 0.81, 6.8]", lot) && ok;
  }
  if (!ok) {
    std::fprintf(stderr, "bench: Main.toml no longer has the lines the scene copy changes\n");
    return {};
  }
  std::ofstream out(dir / "scenes" / "Main.toml");
  out << text;
  return out ? dir.string() : std::string();
}

void PlaceCrowd(Game& g, const std::vector<glm::vec3>& at) {
  MainSceneManager& m = g.msm();
  while (!m.state->listStickmanInGame.empty()) {
    Stickman* s = m.state->listStickmanInGame.back();
    m.state->listStickmanInGame.pop_back();
    g.pool().DestroyObjectPool(s);
    s->ResetStickman();
  }
  for (const glm::vec3& p : at) {
    Stickman* s = g.pool().GetObject();
    if (s == nullptr) break;
    m.state->listStickmanInGame.push_back(s);
    s->transform().SetPosition(p);
    s->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    s->gameObject().SetParent(g.pool().stickmanParent, true);
    s->gameObject().SetActive(true);
  }
}

// A full field, every agent walking under the finger and on its own; put back every half
// second (about a unit walked) so the crowd keeps walking on the walkway instead of emptying
// into the pit. 150 is the shipped field; larger ones use a copy of the scene with a bigger
// pool and a deeper walkway, to show what an agent costs as the crowd grows.
void BM_FullFieldWalking(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const std::string assets =
      agents == 150 ? std::string(PITFOLK_SOURCE_DIR) + "/assets" : SceneCopy(agents);
  if (assets.empty()) {
    state.SkipWithError("no scene copy");
    return;
  }
  Game g(assets);
  WriteKey(*g.store, save_keys::kAtLeastOneKilled, 1);
  g.platform->scenes.LoadSceneNow("Main");
  g.Frames(3);
  const std::vector<glm::vec3> crowd = CrowdPositions(agents);
  PlaceCrowd(g, crowd);
  g.Frames(2);
  MainSceneManager& m = g.msm();
  long long frames = 0;
  long long onField = 0;
  long long walking = 0;
  long long physicsSteps = 0;
  g.timed.stepNs = 0;
  const auto start = CpuClock::now();
  for (auto _ : state) {
    if (frames % 15 == 14) {
      // Put back as a teleport: the transform and the body's pending move both.
      for (std::size_t i = 0; i < m.state->listStickmanInGame.size(); ++i) {
        Stickman* s = m.state->listStickmanInGame[i];
        s->transform().SetPosition(crowd[i % crowd.size()]);
        s->_rigidbody->MovePosition(crowd[i % crowd.size()]);
      }
    }
    for (Stickman* s : m.state->listStickmanInGame) s->isWalking = true;
    g.loop->RunFrame(kFrame);
    physicsSteps += g.loop->physicsStepsLastFrame();
    ++frames;
    onField += static_cast<long long>(m.state->listStickmanInGame.size());
    for (Stickman* s : m.state->listStickmanInGame) walking += s->isWalking ? 1 : 0;
  }
  const double totalMs = std::chrono::duration<double, std::milli>(CpuClock::now() - start).count();
  const double frameMs = totalMs / static_cast<double>(frames);
  const double physicsMs = static_cast<double>(g.timed.stepNs) / 1e6 / static_cast<double>(frames);
  state.counters["on_field"] = static_cast<double>(onField) / static_cast<double>(frames);
  state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(frames);
  state.counters["frame_ms"] = frameMs;
  state.counters["physics_step_ms"] = physicsMs;
  state.counters["game_ms"] = frameMs - physicsMs;
  state.counters["budget_pct"] = 100.0 * frameMs / kBudgetMs;
  state.counters["agent_us"] = 1000.0 * frameMs / static_cast<double>(agents);
  state.counters["steps_per_frame"] =
      static_cast<double>(physicsSteps) / static_cast<double>(frames);
}
BENCHMARK(BM_FullFieldWalking)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);

// The same crowd left to itself: it walks to the pit and packs against the agents ahead.
void BM_FullFieldStanding(benchmark::State& state) {
  Game g;
  WriteKey(*g.store, save_keys::kAtLeastOneKilled, 1);
  g.platform->scenes.LoadSceneNow("Main");
  g.Frames(3);
  PlaceCrowd(g, CrowdPositions());
  g.Frames(150);
  long long frames = 0;
  g.timed.stepNs = 0;
  const auto start = CpuClock::now();
  for (auto _ : state) {
    g.loop->RunFrame(kFrame);
    ++frames;
  }
  const double frameMs =
      std::chrono::duration<double, std::milli>(CpuClock::now() - start).count() /
      static_cast<double>(frames);
  const double physicsMs = static_cast<double>(g.timed.stepNs) / 1e6 / static_cast<double>(frames);
  state.counters["frame_ms"] = frameMs;
  state.counters["physics_step_ms"] = physicsMs;
  state.counters["game_ms"] = frameMs - physicsMs;
}
BENCHMARK(BM_FullFieldStanding)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Ten minutes of a game in full production (all three buildings, 100 humans a second, a full
// field) with the finger held on the agent nearest the hole, re-aimed every 3 s.
void BM_TenMinuteGame(benchmark::State& state) {
  for (auto _ : state) {
    Game g;
    SplitCount::Save(*g.store, save_keys::kHumanCount, 100000);
    WriteKey(*g.store, save_keys::kAtLeastOneKilled, 1);
    WriteKey(*g.store, save_keys::kNumStickmanInstantiatedPerSec, 100);
    WriteKey(*g.store, save_keys::kNumStickmanOnScreen, 150);
    WriteKey(*g.store, save_keys::kCoupleBought, 1);
    WriteKey(*g.store, save_keys::kLaboratoryBought, 1);
    WriteKey(*g.store, save_keys::kFactoryBought, 1);
    g.platform->scenes.LoadSceneNow("Main");
    g.Frames(3);
    MainSceneManager& m = g.msm();
    m.gameHasStarted = true;
    GameController& controller = *g.platform->scenes.FindFirstComponent<GameController>();
    const uint64_t before = m.state->numStickmanKilled;
    long long agentsDown = 0;
    std::size_t idle = g.pool().list.size();
    g.timed.stepNs = 0;
    const auto start = Clock::now();
    const auto cpuStart = CpuClock::now();
    const int frames = 10 * 60 * 30;
    for (int f = 0; f < frames; ++f) {
      if (f % 90 == 0) {
        std::string error;
        controller.HoldAgent(2.9f, error);
      }
      g.loop->RunFrame(kFrame);
      const std::size_t now = g.pool().list.size();
      if (now > idle) agentsDown += static_cast<long long>(now - idle);
      idle = now;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // The game's processor time too: on a busy machine its wall time says more of the machine.
    const double cpu = std::chrono::duration<double>(CpuClock::now() - cpuStart).count();
    state.SetIterationTime(wall);
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    state.counters["physics_step_s"] = static_cast<double>(g.timed.stepNs) / 1e9;
    state.counters["humans"] = static_cast<double>(m.state->numStickmanKilled - before);
    state.counters["agents_down"] = static_cast<double>(agentsDown);
    state.counters["on_field_end"] = static_cast<double>(m.state->listStickmanInGame.size());
  }
}
BENCHMARK(BM_TenMinuteGame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace pitfolk

BENCHMARK_MAIN();

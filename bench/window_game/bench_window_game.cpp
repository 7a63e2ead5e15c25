// The whole game at 540 x 960 on the software renderer: frames per second of "Main" with its
// full crowd, a finger held on it, beside the same window doing nothing but clear and swap
// (the floor) in the same run; and the running game's resident memory.
//
// The game frame is the window's own: the loop's step, the renderer, glFinish (the offscreen
// driver's swap does not wait), the swap. The headline run steps the game by the real time the
// previous frame took, as the unthrottled window does; a second run steps it by a whole 1/30 s
// every frame, the worst case for the game's own work. Two floors: unthrottled and paced to
// 60 Hz as a display's vsync would pace it.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_options.h"
#include "app/game_session.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/platform.h"
#include "platform/render/renderer.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/ui/button.h"

namespace pitfolk {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kGameFrame = 1.0f / 30.0f;
constexpr double kTargetFrameMs = 1000.0 / 30.0;
constexpr int kFinger = 3;
// Frames between moves of the finger to the crowd's current front.
constexpr int kReaimFrames = 45;

// "VmRSS" or "VmHWM" of this process, in megabytes.
double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0)
      return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
  }
  return 0.0;
}

// Where a frame's time goes, in milliseconds.
struct Phases {
  double loop = 0.0;
  double draw = 0.0;
  double finish = 0.0;
  double swap = 0.0;
  int frames = 0;
  void Reset() { *this = Phases(); }
  [[nodiscard]] double Mean(double total) const { return frames > 0 ? total / frames : 0.0; }
};

struct Figures {
  double floorFps = 0.0;
  double floor60Fps = 0.0;
  double gameFps = 0.0;
  double fixedStepFps = 0.0;
  double idleFps = 0.0;
  Phases phases;
  Phases fixedPhases;
  double worstMs = 0.0;
  double p99Ms = 0.0;
  double slowShare = 0.0;
  double agents = 0.0;
  double walking = 0.0;
  double rssMb = 0.0;
  double hwmMb = 0.0;
};
Figures figures;

// One window and one game for the whole run, as a player has them.
struct Bench {
  GlWindow window;
  Renderer renderer;
  std::unique_ptr<GameSession> session;
  // The window plays sound on a device; so does the benchmark (SDL's dummy driver), unless
  // PITFOLK_BENCH_NO_SOUND is set to compare without one.
  SdlAudio sound;
  std::filesystem::path dataDir;
  std::string error;
  bool ok = false;
  int frame = 0;

  Bench() {
    if (!window.Open("pitfolk bench", 540, 960, error) || !renderer.Init(error)) return;
    window.SetVsync(false);
    dataDir = std::filesystem::temp_directory_path() / "pitfolk-bench-window-game";
    std::filesystem::remove_all(dataDir);
    AppOptions options;
    options.dataDir = dataDir.string();
    options.assetsDir = std::string(PITFOLK_SOURCE_DIR) + "/assets";
    const glm::ivec2 size = window.drawableSize();
    options.screenWidth = size.x;
    options.screenHeight = size.y;
    session = std::make_unique<GameSession>();
    session->log().SetEchoToStderr(false);
    if (!session->Open(options, error)) return;
    Platform& p = session->platform();
    std::string soundWhy;
    if (std::getenv("PITFOLK_BENCH_NO_SOUND") == nullptr && !sound.Attach(p.audio, soundWhy)) {
      std::fprintf(stderr, "no sound device: %s\n", soundWhy.c_str());
    }
    // A fresh game: the preload scene hands over to "Main", whose tutorial is dismissed.
    for (int i = 0; i < 90 && p.scenes.activeSceneName() != "Main"; ++i) Frame();
    for (int i = 0; i < 30; ++i) Frame();
    if (p.scenes.activeSceneName() != "Main") {
      error = "the game did not reach Main";
      return;
    }
    if (GameObject* next = p.scenes.Find("TutoNextButton")) next->GetComponent<Button>()->Click();
    for (int i = 0; i < 30; ++i) Frame();
    ok = true;
  }
  ~Bench() {
    sound.Detach();
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  Platform& platform() { return session->platform(); }

  Phases phases;

  // One frame stepped by `dt` game seconds.
  void Frame(float dt = kGameFrame) {
    Platform& p = session->platform();
    const auto t0 = Clock::now();
    session->loop().RunFrame(dt);
    const auto t1 = Clock::now();
    renderer.Draw(p, p.screen.width, p.screen.height);
    const auto t2 = Clock::now();
    glFinish();
    const auto t3 = Clock::now();
    window.Swap();
    const auto t4 = Clock::now();
    phases.loop += Ms(t1 - t0);
    phases.draw += Ms(t2 - t1);
    phases.finish += Ms(t3 - t2);
    phases.swap += Ms(t4 - t3);
    ++phases.frames;
    ++frame;
  }
  static double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  }

  [[nodiscard]] std::size_t Walking() {
    std::vector<Animator*> animators;
    platform().scenes.activeScene().FindComponents(animators);
    return static_cast<std::size_t>(
        std::count_if(animators.begin(), animators.end(),
                      [](const Animator* a) { return a->GetBool("isWalking"); }));
  }

  std::vector<glm::vec2> AgentsOnScreen() {
    std::vector<glm::vec2> out;
    const Camera* camera = Renderer::MainCamera(platform());
    if (camera == nullptr) return out;
    std::vector<MeshRenderer*> meshes;
    platform().scenes.activeScene().FindComponents(meshes);
    for (const MeshRenderer* m : meshes) {
      if (m->mesh != "agent") continue;
      const glm::vec3 s = camera->WorldToScreenPoint(m->gameObject().transform().position());
      if (s.z > 0.0f) out.emplace_back(s.x, s.y);
    }
    return out;
  }

  // Puts the finger on the crowd's front row near the middle, where it sends figures walking.
  void AimFinger() {
    Platform& p = platform();
    if (p.input.IsTouching(kFinger)) p.input.TouchUp(kFinger);
    const std::vector<glm::vec2> agents = AgentsOnScreen();
    if (agents.empty()) return;
    const float middle = static_cast<float>(p.screen.width) * 0.5f;
    const glm::vec2* best = nullptr;
    for (const glm::vec2& a : agents) {
      const float score = a.y + std::abs(a.x - middle);
      if (best == nullptr || score < best->y + std::abs(best->x - middle)) best = &a;
    }
    p.input.TouchDown(kFinger, *best + glm::vec2(0.0f, 4.0f));
  }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

bool Ready(benchmark::State& state) {
  Bench& b = Shared();
  if (!b.ok) state.SkipWithError(("no game window: " + b.error).c_str());
  return b.ok;
}

double Fps(benchmark::State& state, double seconds) {
  const double fps = seconds > 0.0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
  state.counters["fps"] = fps;
  return fps;
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// What the window does every frame with nothing to draw, as fast as it can.
void BM_Floor_ClearAndSwap(benchmark::State& state) {
  if (!Ready(state)) return;
  Bench& b = Shared();
  const auto start = Clock::now();
  for (auto _ : state) {
    glClearColor(0.56f, 0.78f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    b.window.Swap();
  }
  figures.floorFps = Fps(state, Seconds(Clock::now() - start));
}

// The same floor paced to a 60 Hz display, as vsync paces a player's window.
void BM_Floor_ClearAndSwap_Vsync60(benchmark::State& state) {
  if (!Ready(state)) return;
  Bench& b = Shared();
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  const auto start = Clock::now();
  auto next = start;
  for (auto _ : state) {
    glClearColor(0.56f, 0.78f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    next += period;
    std::this_thread::sleep_until(next);
    b.window.Swap();
  }
  figures.floor60Fps = Fps(state, Seconds(Clock::now() - start));
}

enum class Run { FingerRealTime, FingerFixedStep, Idle };

void GameFrames(benchmark::State& state, Run run) {
  if (!Ready(state)) return;
  Bench& b = Shared();
  Platform& p = b.platform();
  const bool finger = run != Run::Idle;
  if (!finger && p.input.IsTouching(kFinger)) p.input.TouchUp(kFinger);
  std::vector<double> frameMs;
  frameMs.reserve(4096);
  std::size_t agents = 0;
  std::size_t walking = 0;
  b.phases.Reset();
  // The first frame is stepped by the game's own frame time.
  float dt = kGameFrame;
  for (auto _ : state) {
    if (finger && b.frame % kReaimFrames == 0) b.AimFinger();
    const auto t0 = Clock::now();
    b.Frame(run == Run::FingerFixedStep ? kGameFrame : dt);
    const double ms = Seconds(Clock::now() - t0) * 1000.0;
    frameMs.push_back(ms);
    // The window clamps a stall the same way.
    dt = static_cast<float>(std::min(ms / 1000.0, 0.25));
    walking += b.Walking();
  }
  // Frames per second of the frames themselves, without the bench's own counting between them.
  double framesMs = 0.0;
  for (double ms : frameMs) framesMs += ms;
  const double fps = Fps(state, framesMs / 1000.0);
  agents = b.AgentsOnScreen().size();
  std::sort(frameMs.begin(), frameMs.end());
  const double worst = frameMs.empty() ? 0.0 : frameMs.back();
  const double p99 = frameMs.empty() ? 0.0 : frameMs[frameMs.size() * 99 / 100];
  const auto slow =
      std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > kTargetFrameMs; });
  const double slowShare =
      frameMs.empty() ? 0.0 : static_cast<double>(slow) / static_cast<double>(frameMs.size());
  state.counters["worstMs"] = worst;
  state.counters["p99Ms"] = p99;
  state.counters["over33ms"] = static_cast<double>(slow);
  state.counters["agents"] = static_cast<double>(agents);
  state.counters["walking"] =
      frameMs.empty() ? 0.0 : static_cast<double>(walking) / static_cast<double>(frameMs.size());
  state.counters["triangles"] = b.renderer.trianglesLastFrame();
  state.counters["meshDraws"] = b.renderer.meshDrawsLastFrame();
  state.counters["rssMB"] = StatusMegabytes("VmRSS");
  state.counters["peakMB"] = StatusMegabytes("VmHWM");
  const Phases& ph = b.phases;
  state.counters["loopMs"] = ph.Mean(ph.loop);
  state.counters["drawMs"] = ph.Mean(ph.draw);
  state.counters["finishMs"] = ph.Mean(ph.finish);
  state.counters["swapMs"] = ph.Mean(ph.swap);
  if (run == Run::FingerFixedStep) {
    figures.fixedStepFps = fps;
    figures.fixedPhases = ph;
  } else if (finger) {
    figures.phases = ph;
    figures.gameFps = fps;
    figures.worstMs = worst;
    figures.p99Ms = p99;
    figures.slowShare = slowShare;
    figures.agents = static_cast<double>(agents);
    figures.walking = state.counters["walking"];
    figures.rssMb = StatusMegabytes("VmRSS");
    figures.hwmMb = StatusMegabytes("VmHWM");
  } else {
    figures.idleFps = fps;
  }
}

// "Main" with its crowd, a finger held on the front row: the few figures under it walk, fall and
// are credited while the rest of the crowd stands (the walking counter says how many walk).
void BM_Main_FingerOnCrowd(benchmark::State& state) {
  GameFrames(state, Run::FingerRealTime);
}
// The same, every frame a whole 1/30 s of game: physics steps and routines at their most.
void BM_Main_FingerOnCrowd_FixedStep(benchmark::State& state) {
  GameFrames(state, Run::FingerFixedStep);
}
// The same field standing still.
void BM_Main_Idle(benchmark::State& state) {
  GameFrames(state, Run::Idle);
}

BENCHMARK(BM_Floor_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Floor_ClearAndSwap_Vsync60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(120);
BENCHMARK(BM_Main_FingerOnCrowd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Main_FingerOnCrowd_FixedStep)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_Main_Idle)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintFigures() {
  const Figures& f = figures;
  if (f.gameFps <= 0.0) return;
  std::printf("\nGame window at 540 x 960 (Mesa software rendering, %s, glFinish each frame):\n",
              std::getenv("DISPLAY") != nullptr ? "X server" : "offscreen");
  std::printf(
      "  Main, finger held on the front row: %.0f fps (%.1f of %.0f agents walking on average, "
      "the rest standing; worst frame %.1f ms, 99th percentile %.1f ms, %.1f%% of frames over "
      "33.3 ms)\n",
      f.gameFps, f.walking, f.agents, f.worstMs, f.p99Ms, f.slowShare * 100.0);
  const Phases& ph = f.phases;
  std::printf("    per frame: game %.2f ms, drawing %.2f ms, glFinish %.2f ms, swap %.2f ms\n",
              ph.Mean(ph.loop), ph.Mean(ph.draw), ph.Mean(ph.finish), ph.Mean(ph.swap));
  if (f.fixedStepFps > 0.0) {
    const Phases& fx = f.fixedPhases;
    std::printf(
        "  Main, finger, 1/30 s a frame: %.0f fps (game %.2f ms, drawing %.2f ms, glFinish %.2f "
        "ms, "
        "swap %.2f ms)\n",
        f.fixedStepFps, fx.Mean(fx.loop), fx.Mean(fx.draw), fx.Mean(fx.finish), fx.Mean(fx.swap));
  }
  if (f.idleFps > 0.0) std::printf("  Main, standing crowd:       %.0f fps\n", f.idleFps);
  if (f.floorFps > 0.0) {
    std::printf(
        "  floor, unthrottled:         %.0f fps -> the game runs at %.1f%% of it (goal 50%%: %s)\n",
        f.floorFps, 100.0 * f.gameFps / f.floorFps,
        f.gameFps * 2.0 >= f.floorFps ? "met" : "not met");
  }
  if (f.floor60Fps > 0.0) {
    std::printf(
        "  floor, paced to 60 Hz:      %.1f fps -> half is %.1f fps; the game's %.0f fps %s it\n",
        f.floor60Fps, f.floor60Fps * 0.5, f.gameFps,
        f.gameFps * 2.0 >= f.floor60Fps ? "meets" : "misses");
  }
  std::printf("  30 fps target:              %s (slowest frame %.1f ms)\n",
              f.worstMs <= kTargetFrameMs ? "never missed" : "missed by some frames", f.worstMs);
  std::printf("  resident memory:            %.0f MB now, %.0f MB at most (goal < 150 MB: %s)\n",
              f.rssMb, f.hwmMb, f.hwmMb < 150.0 ? "met" : "not met");
}

}  // namespace
}  // namespace pitfolk

int main(int argc, char** argv) {
  // No display needed: SDL draws offscreen through EGL unless an X server is there.
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  pitfolk::PrintFigures();
  return 0;
}

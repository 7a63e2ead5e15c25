// Frame time of the busiest field at 540 x 960 on the software renderer, beside
// the same window doing nothing but clear and swap (the floor), in one run.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "crowd_scene.h"
#include "platform/game_loop.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/render/renderer.h"
#include "platform/sdl/gl_window.h"

namespace pitfolk {
namespace {

struct Session {
  Log log;
  Platform platform{log};
  GameLoop loop{platform};
  GlWindow window;
  Renderer renderer;
  std::string error;
  bool ok = false;

  Session() {
    log.SetEchoToStderr(false);
    if (!window.Open("pitfolk bench", 540, 960, error) || !renderer.Init(error)) return;
    window.SetVsync(false);
    const glm::ivec2 size = window.drawableSize();
    platform.screen.width = size.x;
    platform.screen.height = size.y;
    ok = true;
  }
};

Session& Shared() {
  static Session session;
  return session;
}

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0.0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (read != 2) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

void Report(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// What the window does every frame with nothing to draw.
void BM_Floor_ClearAndSwap(benchmark::State& state) {
  Session& s = Shared();
  if (!s.ok) {
    state.SkipWithError(("no GL context: " + s.error).c_str());
    return;
  }
  for (auto _ : state) {
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The offscreen driver's swap does not wait for the frame.
    glFinish();
    s.window.Swap();
  }
  Report(state);
}

// The game's frame: the loop's step, the renderer, the swap.
void BM_CrowdFrame(benchmark::State& state) {
  Session& s = Shared();
  if (!s.ok) {
    state.SkipWithError(("no GL context: " + s.error).c_str());
    return;
  }
  const int agents = static_cast<int>(state.range(0));
  s.platform.scenes.Register("Crowd", [agents](Scene& scene) { BuildCrowdScene(scene, agents); });
  s.platform.scenes.LoadSceneNow("Crowd");
  for (auto _ : state) {
    s.loop.RunFrame(1.0f / 30.0f);
    s.renderer.Draw(s.platform, s.platform.screen.width, s.platform.screen.height);
    glFinish();
    s.window.Swap();
  }
  Report(state);
  state.counters["triangles"] = s.renderer.trianglesLastFrame();
  state.counters["meshDraws"] = s.renderer.meshDrawsLastFrame();
  state.counters["particles"] = s.renderer.particlesLastFrame();
  state.counters["textRenders"] = static_cast<double>(s.renderer.textRenderCount());
  state.counters["rssMB"] = ResidentMegabytes();
}

BENCHMARK(BM_Floor_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrowdFrame)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  return 0;
}

// The engine's own cost per frame: 200 active objects, each with a few components
// and one running routine, and a tween on a quarter of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "platform/animator.h"
#include "platform/game_loop.h"
#include "platform/mesh_renderer.h"
#include "platform/platform.h"

namespace pitfolk {
namespace {

// Times whole engine frames over a crowd of objects, first as a fixed run printed to the console,
// then under the benchmark library. World registers and loads the scene and runs one frame in its
// constructor, so the timed loops start after that setup. Both timings then step the loop by the
// same 1/30 s.
class Walker : public Component {
 public:
  float speed = 1.0f;
  void OnUpdate() override {
    const float dt = platform().time.deltaTime;
    transform().Translate(transform().forward() * (speed * dt));
  }
  void OnPhysicsStep() override { steps += 1; }
  int steps = 0;
};

class Repeller : public Component {
 public:
  int wakes = 0;
  void OnFirstFrame() override { StartRoutine(Run()); }
  Routine Run() {
    while (true) {
      // At 1/30 s a frame the wait spans about 15 frames, so in most frames the routine is only
      // waiting.
      co_await Wait(0.5f);
      ++wakes;
    }
  }
};

struct World {
  // Declaration order matters: the platform is built on the log and the loop on the platform, and
  // they are destroyed in reverse.
  Log log;
  Platform platform{log};
  GameLoop loop{platform};

  explicit World(int objects) {
    log.SetEchoToStderr(false);
    platform.scenes.Register("Bench", [objects, this](Scene& s) {
      for (int i = 0; i < objects; ++i) {
        GameObject& o = s.CreateObject("agent");
        // Rows of 20, one unit apart: object 47 stands at x = 7, z = 2.
        o.transform().SetPosition({static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20)});
        o.AddComponent<Walker>();
        o.AddComponent<Repeller>();
        o.AddComponent<Animator>().SetBool("isWalking", true);
        o.AddComponent<MeshRenderer>();
        if (i % 4 == 0) platform.tweens.MoveLocal(o, {0.0f, 1.0f, 0.0f}, 0.5f).SetLoops(-1);
      }
    });
    platform.scenes.LoadSceneNow("Bench");
    loop.RunFrame(1.0f / 30.0f);
  }
};

void BM_EngineFrame200(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.loop.RunFrame(1.0f / 30.0f);
}
BENCHMARK(BM_EngineFrame200)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pitfolk

int main(int argc, char** argv) {
  // Headless speed: frames per second for the same scene, printed for the note.
  {
    // The block's end destroys this world before the benchmarks build their own.
    pitfolk::World w(200);
    const int frames = 20000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) w.loop.RunFrame(1.0f / 30.0f);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // For example, 2 s for the 20000 frames prints 10000 frames/s and 100 us/frame.
    std::printf("headless: 200 objects, %d frames in %.3f s = %.0f frames/s (%.2f us/frame)\n",
                frames, s, frames / s, s / frames * 1e6);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

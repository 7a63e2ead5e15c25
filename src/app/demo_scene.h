#pragma once
// A tiny scene that exercises the engine on its own: a spinning box, a counter
// that ticks in a routine, a button that adds to it. Opened by name (--scene Demo) for the
// engine's tests and benchmarks.
namespace pitfolk {

class Scene;

void BuildDemoScene(Scene& scene);

}  // namespace pitfolk

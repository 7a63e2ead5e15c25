#pragma once
// The game without a window: the loop at a fixed frame time, as fast as the CPU allows. The
// headless backend beside the windowed one (render/window_app.h); tests, scripts and balancing
// runs play through it.
#include <functional>

namespace pitfolk {

class GameLoop;
class Platform;

struct HeadlessOptions {
  // Game seconds to play: round(seconds / frameTime) frames.
  double seconds = 0;
  float frameTime = 1.0f / 30.0f;
  // Called before every frame with the time played so far in seconds (scripted input). It is
  // the game time, except that time in the background (focus lost, not yet gained: no frames
  // run, the clock goes on) counts here and not in the game.
  std::function<void(double)> beforeFrame;
};

// Plays until `seconds` have run (the background included), the game asks to quit (before a frame)
// or a quit signal arrives; then delivers focus loss and quit through the loop, as a phone closing
// the app does.
void RunHeadless(Platform& platform, GameLoop& loop, const HeadlessOptions& options);

}  // namespace pitfolk

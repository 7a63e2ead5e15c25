#include "platform/headless_app.h"

#include <cmath>
#include <cstdint>

#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/quit_signals.h"

namespace pitfolk {

void RunHeadless(Platform& platform, GameLoop& loop, const HeadlessOptions& options) {
  QuitSignals::Install();
  const auto frames = static_cast<std::int64_t>(std::llround(options.seconds / options.frameTime));
  // The run's time goes on in the background; the game's only in frames.
  double runTime = platform.time.time;
  for (std::int64_t i = 0; i < frames; ++i) {
    if (options.beforeFrame) options.beforeFrame(runTime);
    if (platform.quitRequested() || QuitSignals::Received()) break;
    if (!loop.hasFocus() && !loop.focusPending()) {
      // As the window minimised: no frame reaches the game, but its clock runs on.
      platform.clock.Shift(options.frameTime);
    } else {
      loop.RunFrame(options.frameTime);
    }
    runTime += options.frameTime;
  }
  loop.Quit();
}

}  // namespace pitfolk

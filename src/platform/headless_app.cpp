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
  for (std::int64_t i = 0; i < frames; ++i) {
    if (options.beforeFrame) options.beforeFrame(platform.time.time);
    if (platform.quitRequested() || QuitSignals::Received()) break;
    loop.RunFrame(options.frameTime);
  }
  loop.Quit();
}

}  // namespace pitfolk

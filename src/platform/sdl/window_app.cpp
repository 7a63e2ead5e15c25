#include "platform/sdl/window_app.h"

#include "platform/render/gl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/frame_pacer.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/quit_signals.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/sdl_input.h"
#include "platform/store/key_value_store.h"
#include "platform/view_area.h"

namespace pitfolk {

namespace {

// A stall (a debugger, a slow disk) must not arrive as one huge frame.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kFpsWindowSeconds = 0.5;

int Fail(const std::string& message) {
  std::fprintf(stderr, "pitfolk: %s\n", message.c_str());
  return 1;
}

class RealClock {
 public:
  RealClock() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
  [[nodiscard]] double Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_;
  }

 private:
  double frequency_;
};

}  // namespace

int RunWindowed(Platform& platform, GameLoop& loop, const WindowOptions& options) {
  GlWindow window;
  std::string error;
  if (!window.Open(options.title, options.width, options.height, error, options.fitDesktop))
    return Fail(error);
  std::string iconWhy;
  if (!options.assetsDir.empty() &&
      !window.SetIcon(options.assetsDir + "/icons/pitfolk.png", iconWhy)) {
    platform.log.Line("No window icon: " + iconWhy);
  }
  Renderer renderer;
  const std::string bundledFonts = options.assetsDir.empty() ? "" : options.assetsDir + "/fonts";
  if (!renderer.Init(Renderer::DefaultFontDir(bundledFonts), error)) {
    return Fail("the renderer does not start: " + error);
  }

  const bool capture = !options.screenshotPath.empty();
  // A screenshot run plays as fast as it can; a player gets tear-free frames.
  window.SetVsync(!capture);
  SdlInput input(platform, window.handle(), options.devKeys);
  SdlHaptics haptics;
  haptics.Attach(platform.haptics);
  SdlAudio sound;
  std::string soundWhy;
  if (!sound.Attach(platform.audio, soundWhy)) {
    platform.log.Line("No sound: the audio device does not open (" + soundWhy + ")");
  }

  // The game plays in a portrait column of whatever shape the window has.
  ViewArea area;
  const auto syncScreen = [&] {
    const glm::ivec2 size = window.drawableSize();
    area = ViewArea::PortraitColumn(size.x, size.y);
    input.SetArea(area);
    platform.screen.width = area.width;
    platform.screen.height = area.height;
  };
  syncScreen();

  // After SDL's start-up, which puts in its own handlers for two of them.
  QuitSignals::Install();
  const RealClock clock;
  const double startGameTime = platform.time.time;
  double lastFrame = clock.Now();
  FramePacer pacer;
  pacer.Reset(lastFrame);
  double fpsSince = lastFrame;
  int fpsFrames = 0;
  std::string overlay;
  bool background = false;
  bool saved = false;
  int exitCode = 0;
  std::vector<std::uint8_t> pixels;

  const auto frameTime = [&] {
    const int rate = platform.time.targetFrameRate > 0 ? platform.time.targetFrameRate : 60;
    if (capture) return 1.0 / rate;
    const double now = clock.Now();
    const double dt = std::clamp(now - lastFrame, 0.0, kMaxFrameSeconds);
    lastFrame = now;
    return dt;
  };

  while (!loop.hasQuit()) {
    const SdlInput::Events events = input.Poll();
    if (events.resized) syncScreen();
    if (events.quit || QuitSignals::Received()) break;
    if (events.visibility < 0 && !background) {
      background = true;
      // Fingers cannot stay down on a window that is gone.
      input.ReleaseAll();
      sound.Pause(true);
      loop.QueueFocus(false);
      // One last frame delivers the loss (and lets the game save) before the pause.
      loop.RunFrame(static_cast<float>(frameTime()));
    } else if (events.visibility > 0 && background) {
      background = false;
      sound.Pause(false);
      loop.QueueFocus(true);
      // The time away is not a frame: the game credits it through its clock.
      lastFrame = clock.Now();
      pacer.Reset(lastFrame);
    }
    if (background) {
      if (QuitSignals::Received()) break;
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }

    if (options.beforeFrame) options.beforeFrame(platform.time.time);
    if (platform.quitRequested()) break;
    loop.RunFrame(static_cast<float>(frameTime()));
    if (loop.hasQuit() || platform.quitRequested()) break;

    if (options.showFps) {
      ++fpsFrames;
      const double now = clock.Now();
      if (now - fpsSince >= kFpsWindowSeconds || overlay.empty()) {
        const double fps = now > fpsSince ? fpsFrames / (now - fpsSince) : 0.0;
        overlay = std::to_string(std::lround(fps)) + " fps";
        fpsSince = now;
        fpsFrames = 0;
      }
    }
    const glm::ivec2 size = window.drawableSize();
    renderer.Draw(platform, size, area, overlay);

    const double played = platform.time.time - startGameTime;
    const bool done = capture ? played + 1e-9 >= options.seconds
                              : options.seconds > 0.0 && played + 1e-9 >= options.seconds;
    if (done && capture) {
      // Read back before the swap: afterwards the back buffer is undefined.
      Screenshot::Capture(size.x, size.y, pixels);
      if (!Screenshot::SavePng(options.screenshotPath, size.x, size.y, pixels, error)) {
        exitCode = Fail(error);
      }
      saved = true;
    }
    window.Swap();
    if (done) break;

    if (!capture) {
      // Sleep to the target frame rate; a late frame starts the next at once.
      const double now = clock.Now();
      const double deadline = pacer.Advance(now, platform.time.targetFrameRate);
      if (now < deadline) SDL_Delay(static_cast<Uint32>((deadline - now) * 1000.0));
    }
  }

  // The phone closing the app: focus loss, then quit (the game stores its state).
  haptics.Detach();
  if (!loop.hasQuit()) loop.Quit();
  sound.Detach();
  // As in the headless run: a game that could not save its last progress has failed.
  if (platform.hasStore() && !platform.store().CommitFrame()) {
    const KeyValueStore& store = platform.store();
    return Fail(store.saveWarning() + " (" + store.lastError() + ")");
  }
  if (capture && !saved) {
    char played[96];
    std::snprintf(played, sizeof played, "%.2f of %.2f", platform.time.time - startGameTime,
                  options.seconds);
    return Fail(std::string("the run ended after ") + played +
                " game seconds; no screenshot was saved");
  }
  return exitCode;
}

}  // namespace pitfolk

#pragma once
// A window, a renderer and a platform with one scene built in the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/game_loop.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/sdl/gl_window.h"

namespace pitfolk::test {

// Tests never need a display: SDL draws offscreen through EGL unless told otherwise,
// inside the phones' GLES 3.0.
inline void UseTestDisplay() {
  // The last argument, 0, keeps a value already set outside. This has to run before the window
  // opens, when SDL picks its driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestDisplay();
    log.SetEchoToStderr(false);
    std::string error;
    if (!window.Open("pitfolk test", 540, 960, error))
      GTEST_SKIP() << "no GL context here: " << error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    const glm::ivec2 size = window.drawableSize();
    platform.screen.width = size.x;
    platform.screen.height = size.y;
  }

  void Build(std::function<void(Scene&)> builder) {
    platform.scenes.Register("Test", std::move(builder));
    ASSERT_TRUE(platform.scenes.LoadSceneNow("Test"));
  }

  // One frame of the loop, drawn and read back.
  void Frame(float dt = 1.0f / 30.0f) {
    loop.RunFrame(dt);
    DrawOnly();
  }
  void DrawOnly() {
    renderer.Draw(platform, platform.screen.width, platform.screen.height);
    Screenshot::Capture(platform.screen.width, platform.screen.height, pixels);
  }
  [[nodiscard]] glm::ivec4 Pixel(float x, float y) const {
    return Screenshot::PixelAt(pixels, platform.screen.width, static_cast<int>(x),
                               static_cast<int>(y));
  }

  // Members are built in this order and destroyed in reverse: the log outlives the platform that
  // refers to it, and the renderer goes before the window and its context.
  Log log;
  Platform platform{log};
  GameLoop loop{platform};
  GlWindow window;
  Renderer renderer;
  std::vector<std::uint8_t> pixels;
};

// Alpha is ignored and the tolerance is inclusive.
inline bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline glm::ivec4 Bytes(glm::vec4 c) {
  // Rounds to the nearest byte: 0.35 gives 89.25, plus 0.5 is 89.75, cut to 89.
  return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
          static_cast<int>(c.b * 255.0f + 0.5f), 255};
}

}  // namespace pitfolk::test

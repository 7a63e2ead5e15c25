#pragma once
// A game session on a fresh data folder, played in an offscreen window with scripted
// fingers; the last frame is read back from its screenshot.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_options.h"
#include "app/game_session.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/window_app.h"
#include "platform/ui/ui_layout.h"
#include "support/test_folders.h"

namespace pitfolk::test {

// Offscreen through EGL, inside the phones' GLES 3.0, no sound device.
inline void UseTestDisplay() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

inline bool CanOpenGl(std::string& why) {
  UseTestDisplay();
  GlWindow probe;
  return probe.Open("probe", 64, 64, why);
}

// Timed input for RunWindowed's beforeFrame: taps on buttons where the player sees them,
// fingers held on the field, SDL events for typing. Problems (a button not on screen when
// its tap is due) are collected, not thrown, so the run still ends cleanly.
class FingerScript {
 public:
  static constexpr int kFinger = 7;
  static constexpr double kTapSeconds = 0.1;

  explicit FingerScript(Platform& platform) : platform_(platform) {}

  void At(double time, std::function<void()> action) {
    steps_.push_back({time, std::move(action)});
  }

  // Down on the centre of the object's screen rectangle, up a few frames later.
  void Tap(double time, const std::string& objectName) {
    At(time, [this, objectName, time] {
      const GameObject* o = platform_.scenes.Find(objectName);
      if (o == nullptr) {
        problems.push_back(objectName + " is not on screen at " + std::to_string(time) + " s");
        return;
      }
      platform_.input.TouchDown(kFinger, UILayout::RectOf(*o, platform_.screen).center());
    });
    At(time + kTapSeconds, [this] { platform_.input.TouchUp(kFinger); });
  }

  void Hold(double from, double until, glm::vec2 screenPoint) {
    At(from, [this, screenPoint] { platform_.input.TouchDown(kFinger, screenPoint); });
    At(until, [this] { platform_.input.TouchUp(kFinger); });
  }

  // A mouse click through SDL's queue, as the window's own input sees it (text fields).
  void Click(double time, const std::string& objectName) {
    At(time, [this, objectName, time] {
      const GameObject* o = platform_.scenes.Find(objectName);
      if (o == nullptr) {
        problems.push_back(objectName + " is not on screen at " + std::to_string(time) + " s");
        return;
      }
      const glm::vec2 c = UILayout::RectOf(*o, platform_.screen).center();
      PushMouse(SDL_MOUSEBUTTONDOWN, c);
      PushMouse(SDL_MOUSEBUTTONUP, c);
    });
  }

  // Types the text into the focused field and ends the edit with the return key.
  void Type(double time, const std::string& text) {
    At(time, [text] {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
      SDL_PushEvent(&e);
    });
    At(time + kTapSeconds, [] {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_RETURN;
      SDL_PushEvent(&e);
    });
  }

  void operator()(double now) {
    for (Step& s : steps_) {
      if (!s.done && now + 1e-6 >= s.time) {
        s.done = true;
        s.action();
      }
    }
  }

  std::vector<std::string> problems;

 private:
  struct Step {
    double time;
    std::function<void()> action;
    bool done = false;
  };
  void PushMouse(Uint32 type, glm::vec2 screen) const {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(screen.x);
    e.button.y = platform_.screen.height - 1 - static_cast<int>(screen.y);
    SDL_PushEvent(&e);
  }

  Platform& platform_;
  std::vector<Step> steps_;
};

// The last frame of a run, addressed in screen pixels (origin bottom-left).
class Frame {
 public:
  bool Load(const std::string& path) {
    unsigned char* png = stbi_load(path.c_str(), &width_, &height_, &channels_, 4);
    if (png == nullptr) return false;
    rgba_.assign(png,
                 png + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u);
    stbi_image_free(png);
    return true;
  }
  [[nodiscard]] glm::ivec4 At(int x, int y) const {
    const int row = height_ - 1 - y;
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4u;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
  }
  [[nodiscard]] glm::ivec4 At(glm::vec2 p) const {
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Share of the pixels inside the rectangle (clipped to the frame) that pass the test.
  template <class Test>
  [[nodiscard]] double Share(const ScreenRect& r, Test test) const {
    int passed = 0, total = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y));
         y < std::min(height_, static_cast<int>(r.max.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.min.x));
           x < std::min(width_, static_cast<int>(r.max.x)); ++x) {
        ++total;
        if (test(At(x, y))) ++passed;
      }
    }
    return total > 0 ? static_cast<double>(passed) / total : 0.0;
  }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0, channels_ = 0;
  std::vector<unsigned char> rgba_;
};

class WindowGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!CanOpenGl(why)) GTEST_SKIP() << "no GL context here: " << why;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    dir = TestDataDir("window") / ("pitfolk-window-game-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    options.dataDir = (dir / "data").string();
    options.assetsDir = std::string(PITFOLK_SOURCE_DIR) + "/assets";
    options.screenWidth = 540;
    options.screenHeight = 960;
  }
  void TearDown() override {
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Opens the session; the script then drives its platform.
  void Open() {
    session = std::make_unique<GameSession>();
    session->log().SetEchoToStderr(false);
    std::string error;
    ASSERT_TRUE(session->Open(options, error)) << error;
    script = std::make_unique<FingerScript>(session->platform());
  }

  // Plays `seconds` of game time in the window, then reads the last frame back.
  void Play(double seconds, std::function<void(double)> everyFrame = {}) {
    WindowOptions w;
    w.width = options.screenWidth;
    w.height = options.screenHeight;
    w.seconds = seconds;
    w.devKeys = options.devKeys;
    w.screenshotPath = (dir / "last.png").string();
    w.beforeFrame = [this, everyFrame](double now) {
      if (everyFrame) everyFrame(now);
      (*script)(now);
    };
    ASSERT_EQ(RunWindowed(platform(), session->loop(), w), 0);
    ASSERT_TRUE(frame.Load(w.screenshotPath)) << stbi_failure_reason();
    for (const std::string& p : script->problems) ADD_FAILURE() << p;
  }

  Platform& platform() { return session->platform(); }
  [[nodiscard]] ScreenRect RectOf(const std::string& objectName) {
    const GameObject* o = platform().scenes.Find(objectName, true);
    EXPECT_NE(o, nullptr) << objectName;
    return o != nullptr ? UILayout::RectOf(*o, platform().screen) : ScreenRect{};
  }

  std::filesystem::path dir;
  AppOptions options;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<FingerScript> script;
  Frame frame;
};

inline bool NearColor(glm::ivec4 pixel, glm::vec4 color, int tolerance) {
  const auto near = [&](int p, float c) {
    return std::abs(p - static_cast<int>(c * 255.0f + 0.5f)) <= tolerance;
  };
  return near(pixel.r, color.r) && near(pixel.g, color.g) && near(pixel.b, color.b);
}

}  // namespace pitfolk::test

// The whole windowed run: screenshots, the background (minimise and restore),
// closing, the game asking to quit, and no display at all.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/camera.h"
#include "platform/game_loop.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/window_app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "render/render_fixture.h"
#include "support/test_folders.h"

namespace pitfolk::test {
namespace {

// One callback seen by Recorder, stamped with the frame number and game time at which it arrived,
// so tests can check when it came as well as its order.
struct Moment {
  std::string what;
  std::uint64_t frame;
  double gameTime;
};

// Turns the focus and quit callbacks into entries of the fixture's moments list. The tests read
// that list after RunWindowed returns to see what the scene was told.
class Recorder : public Component {
 public:
  // Not owned, and it has no null check: the scene builder must set it before a callback arrives.
  std::vector<Moment>* moments = nullptr;
  void OnFocusChange(bool hasFocus) override { Note(hasFocus ? "gained" : "lost"); }
  void OnQuit() override { Note("quit"); }

 private:
  void Note(const char* what) {
    moments->push_back({what, platform().time.frameCount, platform().time.time});
  }
};

// Tries a small throwaway window to learn whether this machine can give a GL context.
// UseTestDisplay comes first so the probe opens on the same display as the test. On failure, why
// holds the reason for the skip message.
bool CanOpenGl(std::string& why) {
  UseTestDisplay();
  GlWindow probe;
  return probe.Open("probe", 64, 64, why);
}

// Each test gets a loaded "Strips" scene with known colours and a Recorder, plus its own output
// folder, and then drives RunWindowed through WindowOptions.
class WindowAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // Skipping in SetUp keeps the test body from running, so a machine without GL reports a skip
    // and not a failure.
    if (!CanOpenGl(why)) GTEST_SKIP() << "no GL context here: " << why;
    log.SetEchoToStderr(false);
    // The test's name is part of the path, so tests of one run don't share a folder.
    dir = TestDataDir("window") /
          ("pitfolk-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    platform.scenes.Register("Strips", [this](Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      cam.AddComponent<Camera>().backgroundColor = {0.0f, 0.6f, 0.0f, 1.0f};
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.AddComponent<UIRect>().stretch = true;
      // Red along the top, blue along the bottom: tells whether the picture is upright.
      for (const auto& [name, y, color] : {std::tuple{"Top", 1.0f, glm::vec4(1, 0, 0, 1)},
                                           std::tuple{"Bottom", 0.0f, glm::vec4(0, 0, 1, 1)}}) {
        GameObject& strip = s.CreateObject(name, &canvas);
        auto& r = strip.AddComponent<UIRect>();
        // Anchor and pivot share the same y, which puts the strip flush against its edge: with 1.0
        // the strip's top sits on the canvas top, with 0.0 its bottom on the canvas bottom.
        r.anchor = {0.5f, y};
        r.pivot = {0.5f, y};
        r.size = {1080.0f, 200.0f};
        strip.AddComponent<Image>().color = color;
      }
      s.CreateObject("Recorder").AddComponent<Recorder>().moments = &moments;
    });
    ASSERT_TRUE(platform.scenes.LoadSceneNow("Strips"));
  }
  // Also runs after a skipped SetUp, when dir is still empty. The error_code overload reports
  // trouble without throwing.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Order matters: platform is built from log and loop from platform, and destruction goes the
  // other way round.
  Log log;
  Platform platform{log};
  GameLoop loop{platform};
  std::filesystem::path dir;
  std::vector<Moment> moments;
};

TEST_F(WindowAppTest, ScreenshotIsTheLastFrameUprightAfterTheGameSeconds) {
  WindowOptions options;
  options.screenshotPath = (dir / "shot.png").string();
  options.seconds = 0.5;
  ASSERT_EQ(RunWindowed(platform, loop, options), 0);
  // The run stops on a whole frame, so the end may miss 0.5 by up to one frame of 1/30 s; the 1e-6
  // allows for rounding.
  EXPECT_NEAR(platform.time.time, 0.5, 1.0 / 30.0 + 1e-6);
  EXPECT_TRUE(loop.hasQuit());
  ASSERT_GE(moments.size(), 2u);
  // Only the last two entries are checked, so earlier focus changes don't matter here.
  EXPECT_EQ(moments[moments.size() - 2].what, "lost");
  EXPECT_EQ(moments.back().what, "quit");

  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which is why the lookup
  // below steps by 4 bytes.
  unsigned char* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  const auto at = [&](int x, int y) {
    // Rows are packed without padding: at(270, 10) in a 540 wide image starts at byte (10 * 540 +
    // 270) * 4 = 22680.
    const unsigned char* p = png + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x)) *
                                       4u;
    return glm::ivec4(p[0], p[1], p[2], p[3]);
  };
  EXPECT_TRUE(Near(at(270, 10), {255, 0, 0, 255})) << "image row 0 is the top of the screen";
  EXPECT_TRUE(Near(at(270, h - 10), {0, 0, 255, 255}));
  // The middle lies between the strips and shows the camera's background: 0.6 * 255 = 153.
  EXPECT_TRUE(Near(at(270, h / 2), {0, 153, 0, 255}));
  EXPECT_EQ(at(270, h / 2).a, 255);
  stbi_image_free(png);
}

TEST_F(WindowAppTest, MinimisedWindowRunsNoFramesAndRestoreGivesFocusBack) {
  std::thread restorer;
  bool minimised = false;
  const auto wall = std::chrono::steady_clock::now();
  WindowOptions options;
  options.screenshotPath = (dir / "focus.png").string();
  options.seconds = 0.6;
  options.beforeFrame = [&](double t) {
    // The flag lets the event go out once. A second pass would also assign to a thread that is
    // still joinable, which ends the process.
    if (minimised || t < 0.2) return;
    minimised = true;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    // The restore has to come from another thread, because beforeFrame isn't called while the
    // window is minimised.
    restorer = std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      SDL_Event r{};
      r.type = SDL_WINDOWEVENT;
      r.window.event = SDL_WINDOWEVENT_RESTORED;
      SDL_PushEvent(&r);
    });
  };
  const int code = RunWindowed(platform, loop, options);
  // Joined before the assertion: a failing ASSERT returns at once, and destroying a joinable
  // thread ends the process. It isn't joinable if the run ended before 0.2 s.
  if (restorer.joinable()) restorer.join();
  ASSERT_EQ(code, 0);
  // The clock started before the run, so the restorer's whole 300 ms sleep must fit in the
  // measured time.
  EXPECT_GE(std::chrono::steady_clock::now() - wall, std::chrono::milliseconds(300));
  ASSERT_EQ(moments.size(), 4u);
  EXPECT_EQ(moments[0].what, "lost");
  EXPECT_EQ(moments[1].what, "gained");
  // Nothing ran in the background: the next frame after the loss brings focus back.
  EXPECT_EQ(moments[1].frame, moments[0].frame + 1);
  // Game time moves by one frame step although at least 0.3 s of real time, about nine such steps,
  // went by.
  EXPECT_NEAR(moments[1].gameTime - moments[0].gameTime, 1.0 / 30.0, 1e-6);
  EXPECT_EQ(moments[2].what, "lost");
  EXPECT_EQ(moments[3].what, "quit");
}

TEST_F(WindowAppTest, ClosingTheWindowDeliversFocusLossThenQuit) {
  WindowOptions options;
  // No run length is set, so the pushed SDL_QUIT is what ends this run.
  options.beforeFrame = [](double t) {
    if (t < 0.1) return;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  };
  ASSERT_EQ(RunWindowed(platform, loop, options), 0);
  ASSERT_EQ(moments.size(), 2u);
  EXPECT_EQ(moments[0].what, "lost");
  EXPECT_EQ(moments[1].what, "quit");
  EXPECT_LT(platform.time.time, 1.0);
}

TEST_F(WindowAppTest, GameQuittingBeforeTheScreenshotIsAFailure) {
  WindowOptions options;
  options.screenshotPath = (dir / "never.png").string();
  options.seconds = 5.0;
  options.beforeFrame = [this](double t) {
    // Quits at 0.2 s, long before the screenshot is due at 5 s.
    if (t >= 0.2) platform.RequestQuit();
  };
  testing::internal::CaptureStderr();
  const int code = RunWindowed(platform, loop, options);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("no screenshot was saved"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
  EXPECT_TRUE(loop.hasQuit());
}

TEST_F(WindowAppTest, UnwritableScreenshotPathIsAFailure) {
  WindowOptions options;
  // SetUp creates dir alone, so the parent of this file doesn't exist and it can't be opened for
  // writing.
  options.screenshotPath = (dir / "no-such-folder" / "shot.png").string();
  options.seconds = 0.1;
  testing::internal::CaptureStderr();
  const int code = RunWindowed(platform, loop, options);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("cannot write the screenshot"), std::string::npos) << err;
}

// Doesn't use the fixture, whose SetUp would skip the test on a machine without GL.
TEST(WindowAppNoDisplay, SaysSoAndFails) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned. After that, saved serves
  // only to tell set from unset.
  const std::string previous = saved != nullptr ? saved : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Log log;
  log.SetEchoToStderr(false);
  Platform platform(log);
  GameLoop loop(platform);
  testing::internal::CaptureStderr();
  const int code = RunWindowed(platform, loop, WindowOptions{});
  const std::string err = testing::internal::GetCapturedStderr();
  // Put back before the checks, so later tests in this process find the variable as it was,
  // including not set at all.
  if (saved != nullptr) {
    setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_FALSE(loop.hasQuit()) << "no game ran, so there is nothing to quit";
}

}  // namespace
}  // namespace pitfolk::test

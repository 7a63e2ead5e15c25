// UI images turn with their UI parents' turn about z (the reward wheel); text stays upright.
#include "platform/camera.h"
#include "platform/game_loop.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "window_game_fixture.h"

#include <glm/gtc/quaternion.hpp>

namespace pitfolk::test {
namespace {

// A bar is drawn inside a parent turned by 90 degrees, and pixels of the screenshot show which way
// it lies. The scene is built in code, run in a window for a tenth of a second, and its picture is
// loaded and then deleted. Without a GL context the test is skipped.
TEST(TurnedImage, BarOnAQuarterTurnedParentStandsUpright) {
  std::string why;
  if (!CanOpenGl(why)) GTEST_SKIP() << "no GL context here: " << why;
  Log log;
  log.SetEchoToStderr(false);
  Platform platform(log);
  GameLoop loop(platform);
  const glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  const glm::vec4 bar{1.0f, 0.5f, 0.0f, 1.0f};
  platform.scenes.Register("Turned", [&](Scene& s) {
    s.CreateObject("Main Camera").AddComponent<Camera>().backgroundColor = background;
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UIRect>().stretch = true;
    GameObject& wheel = s.CreateObject("Wheel", &canvas);
    wheel.AddComponent<UIRect>().size = {600.0f, 600.0f};
    wheel.transform().SetLocalRotation(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    GameObject& o = s.CreateObject("Bar", &wheel);
    o.AddComponent<UIRect>().size = {500.0f, 60.0f};
    o.AddComponent<Image>().color = bar;
  });
  ASSERT_TRUE(platform.scenes.LoadSceneNow("Turned"));
  WindowOptions w;
  w.screenshotPath = (TestDataDir("window") / "pitfolk-turned-image.png").string();
  w.seconds = 0.1;
  ASSERT_EQ(RunWindowed(platform, loop, w), 0);
  Frame frame;
  ASSERT_TRUE(frame.Load(w.screenshotPath));
  std::filesystem::remove(w.screenshotPath);
  // Neither the wheel nor the bar is given a position, so the test expects both in the middle of
  // the frame.
  const glm::vec2 centre(frame.width() * 0.5f, frame.height() * 0.5f);
  // 500 x 60 canvas units are 250 x 30 pixels at 540 wide; turned, the bar runs up and down.
  for (const float d : {-100.0f, 0.0f, 100.0f}) {
    // The turned bar reaches 125 px up and down, so 100 is well inside it; unturned it would reach
    // only 15.
    EXPECT_TRUE(NearColor(frame.At(centre + glm::vec2(0.0f, d)), bar, 3))
        << "along the turned bar at " << d;
  }
  // Sideways it is the other way round: 15 px when turned, 125 when not. The centre is left out
  // because the bar covers it either way.
  for (const float d : {-100.0f, 100.0f}) {
    EXPECT_TRUE(NearColor(frame.At(centre + glm::vec2(d, 0.0f)), background, 3))
        << "where it lay unturned, " << d;
  }
}

}  // namespace
}  // namespace pitfolk::test

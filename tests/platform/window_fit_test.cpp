// The desktop window fits the usable area in the phone's shape.
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace pitfolk {
namespace {

TEST(WindowFit, TheWindowLiesWholeInTheUsableAreaInThePhonesShape) {
  struct Case {
    const char* desktop;
    PixelRect usable;
    int frameTop;
  };
  // A 1366 x 768 laptop with a 32 px panel at the top or the bottom, a full-HD screen, a small
  // old one, a portrait monitor.
  const Case cases[] = {
      {"1366x768, panel on top", {0, 32, 1366, 736}, 37},
      {"1366x768, panel below", {0, 0, 1366, 736}, 37},
      {"1920x1080", {0, 27, 1920, 1053}, 30},
      {"1024x600", {0, 0, 1024, 600}, 24},
      {"1080x1920", {0, 0, 1080, 1880}, 30},
      {"no decorations", {0, 0, 1366, 768}, 0},
  };
  for (const Case& c : cases) {
    const PixelRect r = FitPortraitWindow(c.usable, 540, 960, c.frameTop);
    SCOPED_TRACE(c.desktop);
    EXPECT_GE(r.y - c.frameTop, c.usable.y) << "the title bar lies under the panel or off the top";
    EXPECT_LE(r.y + r.h, c.usable.y + c.usable.h) << "the bottom is cut off";
    EXPECT_GE(r.x, c.usable.x);
    EXPECT_LE(r.x + r.w, c.usable.x + c.usable.w);
    EXPECT_NEAR(static_cast<double>(r.w) / r.h, 540.0 / 960.0, 0.01) << r.w << "x" << r.h;
    EXPECT_LE(r.h, 960) << "no bigger than asked";
    // Centred across.
    EXPECT_NEAR(r.x + r.w / 2, c.usable.x + c.usable.w / 2, 1);
  }
  // Where it fits, the window is the size asked for.
  const PixelRect big = FitPortraitWindow({0, 27, 1920, 1053}, 540, 960, 30);
  EXPECT_EQ(big.w, 540);
  EXPECT_EQ(big.h, 960);
  // On the laptop it uses nearly all the height.
  const PixelRect laptop = FitPortraitWindow({0, 32, 1366, 736}, 540, 960, 37);
  EXPECT_GE(laptop.h, 660);
}

}  // namespace
}  // namespace pitfolk

#include "platform/view_area.h"

#include <gtest/gtest.h>

namespace pitfolk {
namespace {

TEST(ViewAreaTest, PortraitColumnForEveryWindowShape) {
  struct Case {
    int width, height;
    SafeInsets safe;
    ViewArea expected;
  };
  const Case cases[] = {
      // Phones taller than the layout's shape use the whole screen.
      {390, 844, {}, {0, 0, 390, 844}},
      {412, 915, {}, {0, 0, 412, 915}},
      {1080, 1920, {}, {0, 0, 1080, 1920}},
      // A short phone, a tablet, a phone on its side, a desktop: a centred column.
      {360, 640, {}, {0, 0, 360, 640}},
      {768, 1024, {}, {96, 0, 576, 1024}},
      {844, 390, {}, {312, 0, 219, 390}},
      {1280, 720, {}, {437, 0, 405, 720}},
      // A notch and a home bar are kept clear.
      {390, 844, {0, 47, 0, 34}, {0, 34, 390, 763}},
      // On its side the notch is at one end: the column stays centred when it can.
      {844, 390, {47, 0, 47, 21}, {318, 21, 208, 369}},
      // An inset bigger than half the spare room moves the column off centre.
      {500, 400, {240, 0, 0, 0}, {240, 0, 225, 400}},
      // Insets that leave nothing are ignored rather than leaving no game.
      {300, 500, {200, 0, 200, 0}, {0, 0, 300, 500}},
      {0, 0, {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ViewArea a = ViewArea::PortraitColumn(c.width, c.height, c.safe);
    EXPECT_EQ(a, c.expected) << c.width << "x" << c.height << " gave " << a.x << "," << a.y << " "
                             << a.width << "x" << a.height;
    // Never wider than the layout's shape, never outside the drawable.
    EXPECT_LE(a.x + a.width, c.width);
    EXPECT_LE(a.y + a.height, c.height);
  }
}

TEST(ViewAreaTest, DrawablePointsBecomeGamePoints) {
  const ViewArea a = ViewArea::PortraitColumn(1280, 720);
  EXPECT_TRUE(a.Contains({640.0f, 360.0f}));
  EXPECT_FALSE(a.Contains({400.0f, 360.0f}));
  EXPECT_FALSE(a.Contains({850.0f, 360.0f}));
  const glm::vec2 p = a.ToGame({640.0f, 360.0f});
  EXPECT_FLOAT_EQ(p.x, 640.0f - 437.0f);
  EXPECT_FLOAT_EQ(p.y, 360.0f);
}

}  // namespace
}  // namespace pitfolk

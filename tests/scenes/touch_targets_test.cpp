// Every small control is big enough for a finger on the narrowest phone: at 360 px wide, each
// hit area is at least 44 px both ways (the size a phone's own controls keep).
#include <string>

#include "platform/ui/ui_layout.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {
namespace {

class TouchTargets : public PlaySceneTest {};

TEST_F(TouchTargets, SmallControlsAreAFingerWideAt360Pixels) {
  platform->screen.width = 360;
  platform->screen.height = 640;
  Register();
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  Frames(2);
  constexpr float kFinger = 44.0f;
  const char* controls[] = {
      "settingsButton",     "GDPRButton",         "hapticsButton",       "soundButton",
      "ShopCloseButton",    "buildTab",           "speedUpTab",          "statsTab",
      "buyCoupleX10Button", "buyCoupleMaxButton", "buyFactoryMaxButton", "InterstitialCloseButton",
      "RewardedCloseButton"};
  for (const char* name : controls) {
    const ScreenRect r = UILayout::RectOf(Named(name), platform->screen);
    EXPECT_GE(r.max.x - r.min.x, kFinger - 0.01f) << name << " is too narrow";
    EXPECT_GE(r.max.y - r.min.y, kFinger - 0.01f) << name << " is too low";
  }
}

}  // namespace
}  // namespace pitfolk::test

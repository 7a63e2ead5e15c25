#include "platform/ui/ui_theme.h"

#include <gtest/gtest.h>

namespace pitfolk {
namespace {

namespace theme = ui_theme;

TEST(UiThemeTest, ContrastRatioMatchesKnownPairs) {
  EXPECT_NEAR(theme::Contrast(glm::vec4(0, 0, 0, 1), glm::vec4(1, 1, 1, 1)), 21.0f, 0.01f);
  EXPECT_NEAR(theme::Contrast(glm::vec4(0.5f, 0.5f, 0.5f, 1), glm::vec4(0.5f, 0.5f, 0.5f, 1)), 1.0f,
              1e-5f);
  // Order does not matter.
  EXPECT_FLOAT_EQ(theme::Contrast(theme::kText, theme::kPanel),
                  theme::Contrast(theme::kPanel, theme::kText));
}

// Every fill text is drawn on must carry readable text: the theme's own text colour there,
// or the one TextOn picks.
TEST(UiThemeTest, TextOnEveryFillIsReadable) {
  struct Case {
    const char* fill;
    glm::vec4 color;
  };
  const Case cases[] = {{"panel", theme::kPanel},         {"raised", theme::kPanelRaised},
                        {"ready", theme::kPanelReady},    {"primary", theme::kPrimary},
                        {"secondary", theme::kSecondary}, {"icon", theme::kIconButton},
                        {"accent", theme::kAccent},       {"white", glm::vec4(1.0f)},
                        {"black", glm::vec4(0, 0, 0, 1)}};
  for (const Case& c : cases) {
    EXPECT_GE(theme::Contrast(theme::TextOn(c.color), c.color), 4.5f) << c.fill;
  }
  EXPECT_GE(theme::Contrast(theme::kText, theme::kPanel), 4.5f);
  EXPECT_GE(theme::Contrast(theme::kTextMuted, theme::kPanel), 4.5f);
  EXPECT_GE(theme::Contrast(theme::kAccent, theme::kPanel), 4.5f);
  EXPECT_GE(theme::Contrast(theme::kPositive, theme::kPanel), 4.5f);
}

TEST(UiThemeTest, PressedIsDarkerAndKeepsAlpha) {
  const glm::vec4 p = theme::Pressed(theme::kPrimary);
  EXPECT_LT(theme::Luminance(p), theme::Luminance(theme::kPrimary));
  EXPECT_FLOAT_EQ(p.a, theme::kPrimary.a);
  EXPECT_LT(theme::Disabled(theme::kPrimary).a, theme::kPrimary.a);
}

TEST(UiThemeTest, SmallestTextIsFourteenPixelsAtPhoneWidth) {
  // The reference canvas is 1080 wide; a phone 540 wide shows half.
  EXPECT_GE(theme::kFontMin * 540.0f / 1080.0f, 14.0f);
  EXPECT_GE(theme::kMinTouch * 540.0f / 1080.0f, 44.0f);
}

}  // namespace
}  // namespace pitfolk

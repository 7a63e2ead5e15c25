// The shipped screens' layout and the messages for a broken one.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scenes/screen_layout.h"

namespace pitfolk {
namespace {

// Checks the shipped screens.toml and the messages for broken copies of it. Each test takes the
// text from LayoutText, parses it with ScreenLayout::LoadText and, if that succeeds, looks entries
// up by their bare name. The sections of the file, such as reward_wheel, show only in the error
// messages. The last test swaps one piece of the text at a time and expects the load to fail.
std::string LayoutText() {
  std::ifstream in(std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/screens.toml");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ScreenLayout, ShippedLayoutPlacesTheWheel) {
  ScreenLayout layout;
  std::string error;
  // Stops the test on failure, so a broken file gives one message with its key and not a string of
  // wrong values.
  ASSERT_TRUE(ScreenLayout::LoadText(LayoutText(), "screens.toml", layout, error)) << error;
  // Compared exactly, which works because whole numbers like these are held by a float without
  // rounding.
  EXPECT_EQ(layout["WheelPointer"].pos, glm::vec2(0.0f, 390.0f));
  EXPECT_EQ(layout["rewardnameText"].font, 64.0f);
  EXPECT_EQ(layout["respinButton"].text, "Respin");
  EXPECT_EQ(layout["WheelSegment"].radius, 250.0f);
}

TEST(ScreenLayout, ShippedLayoutPlacesThePopUps) {
  ScreenLayout layout;
  std::string error;
  ASSERT_TRUE(ScreenLayout::LoadText(LayoutText(), "screens.toml", layout, error)) << error;
  EXPECT_EQ(layout["dialogPanel"].size, glm::vec2(900.0f, 1100.0f));
  EXPECT_EQ(layout["dialogTitle"].font, 64.0f);
  EXPECT_EQ(layout["FeverPopUpTitle"].text, "Fever!");
  EXPECT_EQ(layout["secondObjectiveUI"].pos, glm::vec2(0.0f, -130.0f));
  EXPECT_EQ(layout["SuccesCloseButton"].text, "New game");
}

TEST(ScreenLayout, ShippedLayoutPlacesTheShop) {
  ScreenLayout layout;
  std::string error;
  ASSERT_TRUE(ScreenLayout::LoadText(LayoutText(), "screens.toml", layout, error)) << error;
  // 0.45 has no exact float form, so this holds only while the loader rounds to the same nearest
  // float as the literal does.
  EXPECT_EQ(layout["ShopPanel"].anchor, glm::vec2(0.5f, 0.45f));
  EXPECT_EQ(layout["buyFactoryButton"].pos, glm::vec2(0.0f, -190.0f));
  // The multiplication sign in UTF-8, followed by 10. The literal is split because a \x escape
  // takes in every hex digit after it, and would swallow the 1 and the 0.
  EXPECT_EQ(layout["buildRowX10Button"].text,
            "\xC3\x97"
            "10");
  // The leading space is part of the value and must survive loading, as it parts the suffix from
  // the text before it.
  EXPECT_EQ(layout["speedRowTitleSuffix"].text, " speed up");
}

TEST(ScreenLayout, ShippedLayoutPlacesTheHud) {
  ScreenLayout layout;
  std::string error;
  ASSERT_TRUE(ScreenLayout::LoadText(LayoutText(), "screens.toml", layout, error)) << error;
  EXPECT_EQ(layout["soundButton"].pos, glm::vec2(-85.0f, -830.0f));
  EXPECT_EQ(layout["ObjectiveMark"].step, 62.0f);
  EXPECT_EQ(layout["shopButton"].font, 52.0f);
  EXPECT_EQ(layout["PerSecondCaption"].text, "/ sec");
}

TEST(ScreenLayout, ShippedLayoutPlacesTheFeedback) {
  ScreenLayout layout;
  std::string error;
  ASSERT_TRUE(ScreenLayout::LoadText(LayoutText(), "screens.toml", layout, error)) << error;
  EXPECT_EQ(layout["fallFloat"].size, glm::vec2(320.0f, 64.0f));
  EXPECT_EQ(layout["fallFloat"].font, 52.0f);
  EXPECT_EQ(layout["flickTrail"].size, glm::vec2(10.0f, 18.0f));
}

TEST(ScreenLayout, ABadValueNamesTheFileAndTheKey) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  // The first match in the file is the one replaced, so order matters: dialogTitle also has font
  // 64, and the second case relies on rewardnameText coming before it. Renaming the rewardIcon
  // table is reported through the first key then missing from it, its anchor.
  const Case cases[] = {
      {"pos = [0.0, 390.0]", "pos = [0.0]",
       "screens.toml: key 'reward_wheel.WheelPointer.pos': expected an array of 2 numbers"},
      {"font = 64.0", "font = \"big\"",
       "screens.toml: key 'reward_wheel.rewardnameText.font': expected a number"},
      {"text = \"Respin\"", "txt = \"Respin\"",
       "screens.toml: key 'reward_wheel.respinButton.text': expected a string, found nothing"},
      {"[reward_wheel.rewardIcon]", "[reward_wheel.rewardIkon]",
       "screens.toml: key 'reward_wheel.rewardIcon.anchor': expected an array of 2 numbers"},
      {"text = \"Fever!\"", "title = \"Fever!\"",
       "screens.toml: key 'pop_ups.FeverPopUpTitle.text': expected a string, found nothing"},
  };
  const std::string base = LayoutText();
  ASSERT_FALSE(base.empty());
  for (const Case& c : cases) {
    std::string text = base;
    const std::size_t at = text.find(c.from);
    // Fails when screens.toml no longer holds this exact text; the case must then follow the file.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    ScreenLayout layout;
    std::string error;
    EXPECT_FALSE(ScreenLayout::LoadText(text, "screens.toml", layout, error)) << c.from;
    // A match at position 0 means the message begins with the expected text; what follows is left
    // open.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
  }
}

}  // namespace
}  // namespace pitfolk

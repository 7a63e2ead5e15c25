// The fleeing event's and the reward wheel's tables in the shipped scene files, and the messages
// for broken ones.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scenes/play_scene_data.h"

namespace pitfolk {
namespace {

// Returns Main.toml as one string. An unreadable file gives an empty one, which the search for the
// first row's text then reports.
std::string MainText() {
  std::ifstream in(std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/Main.toml");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The icon table is keyed by prize kind. Its size is checked as well as the four names, so a fifth
// kind fails here until it is added to the list.
TEST(WheelData, ShippedScenesGiveEveryPrizeKindAnIconAndTheMarkerSitsAboveTheAgent) {
  for (const char* name : {"Main", "Main_Cats"}) {
    PlaySceneData d;
    std::string error;
    ASSERT_TRUE(PlaySceneData::Load(
        std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/" + name + ".toml", name, d, error))
        << error;
    EXPECT_GT(d.wheel.alertOffset.y, 0.9f) << "above an agent's head: " << name;
    ASSERT_EQ(d.wheel.icons.size(), 4u) << name;
    for (const char* kind : {"Money", "Build", "Fever", "Upgrade"}) {
      // at() throws on a missing key, so presence is asserted before the sprite name is read.
      ASSERT_TRUE(d.wheel.icons.count(kind)) << name << " " << kind;
      EXPECT_FALSE(d.wheel.icons.at(kind).sprite.empty()) << name << " " << kind;
    }
  }
}

TEST(WheelData, BrokenValuesAreNamedWithTheirKey) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  // Two rows edit the same line: a height of -1.0 is a number in a forbidden range, while deleting
  // the line leaves nothing to read, and that row fixes the message only up to "expected". A size
  // of 0 on a single axis is enough to be refused, as is one colour component of 1.4.
  const Case cases[] = {
      {"alertOffset = [0.0, 1.35, 0.0]", "alertOffset = [0.0, -1.0, 0.0]",
       "Main.toml: key 'fleeing.alertOffset': expected a point above the agent's feet"},
      {"alertOffset = [0.0, 1.35, 0.0]", "", "Main.toml: key 'fleeing.alertOffset': expected"},
      {"alertSize = [1.1, 0.6, 1.1]", "alertSize = [1.1, 0.0, 1.1]",
       "Main.toml: key 'fleeing.alertSize': expected a size above 0 each way"},
      {"tutoSize = 150.0", "tutoSize = \"big\"",
       "Main.toml: key 'fleeing.tutoSize': expected a number"},
      {"Fever = \"Fever\"", "", "Main.toml: key 'reward_wheel.icons.Fever': expected a string"},
      {"Upgrade = [0.55, 0.9, 0.4, 1.0]", "Upgrade = [0.55, 0.9, 1.4, 1.0]",
       "Main.toml: key 'reward_wheel.iconColors.Upgrade': expected colour components from 0 to 1"},
  };
  const std::string base = MainText();
  for (const Case& c : cases) {
    std::string text = base;
    const std::size_t at = text.find(c.from);
    // A row whose text is gone from the scene file would test nothing, so it fails by name.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    PlaySceneData d;
    std::string error;
    EXPECT_FALSE(PlaySceneData::LoadText(text, "Main.toml", "Main", d, error)) << c.from;
    // Matches at position 0 only, so the error must begin with the file and key.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
  }
}

}  // namespace
}  // namespace pitfolk

// The demo screen's scene file: its values, and a clear message naming the file and the key
// for every kind of bad content, at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_session.h"
#include "scenes/large_number_demo_data.h"
#include "support/test_folders.h"

namespace pitfolk::test {
namespace {

// A single well-formed counter table is the base text. It is first parsed as it stands, and
// Replace then breaks it in one place for the refusals that need an otherwise valid file. Text
// goes in through LoadText and files through Load, while one broken file is put through a whole
// GameSession. Failures are judged by substrings of the error text, so rewording a message can
// break these tests.
const char* kGood =
    "[counter]\n"
    "largeNumber = \"123456789012345678901234567890\"\n"
    "add = false\n"
    "clickAmount = \"\"\n"
    "autoClick = true\n"
    "autoClickRate = 2\n"
    "autoClickAmount = \"5\"\n"
    "displayFullText = false\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Only the first match is replaced. A pattern that is no longer in the text fails here, since
  // the unchanged good text would otherwise be tested as if it were broken.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(LargeNumberDemoData, ReadsEveryValue) {
  LargeNumberDemoValues v;
  std::string error;
  ASSERT_TRUE(LargeNumberDemoData::LoadText(kGood, "demo.toml", v, error)) << error;
  EXPECT_EQ(v.largeNumber, "123456789012345678901234567890") << "numbers outgrow every integer";
  EXPECT_FALSE(v.add);
  EXPECT_EQ(v.clickAmount, "") << "empty text leaves the number missing";
  EXPECT_TRUE(v.autoClick);
  EXPECT_FLOAT_EQ(v.autoClickRate, 2.0f);
  EXPECT_EQ(v.autoClickAmount, "5");
  EXPECT_FALSE(v.displayFullText);
}

TEST(LargeNumberDemoData, ShippedFileLoads) {
  LargeNumberDemoValues v;
  std::string error;
  // Only loading is checked, not the values, so the shipped numbers can be edited without touching
  // this test.
  EXPECT_TRUE(LargeNumberDemoData::Load(
      std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/LargeNumberDemo.toml", v, error))
      << error;
}

struct BadCase {
  const char* what;
  std::string text;
  const char* mentions;  // besides the file's name
};

TEST(LargeNumberDemoData, BadContentIsRefusedNamingTheKey) {
  // An unquoted 5 and nan are both valid TOML, so those cases get past the parser and must be
  // refused by the checks on type and value. In the last case the key stands outside its table,
  // and the message must still give the full dotted name.
  const BadCase cases[] = {
      {"not TOML", "[counter\n", "demo.toml:1:"},
      {"missing key", Replace(kGood, "autoClickRate = 2\n", ""), "'counter.autoClickRate'"},
      {"letters in a number", Replace(kGood, "\"5\"", "\"5x\""), "\"5x\""},
      {"a sign", Replace(kGood, "\"5\"", "\"-5\""), "'counter.autoClickAmount'"},
      {"a number as an integer", Replace(kGood, "\"5\"", "5"),
       "'counter.autoClickAmount': expected a string"},
      {"a switch as text", Replace(kGood, "add = false", "add = \"no\""),
       "'counter.add': expected true or false"},
      {"a rate that is no number", Replace(kGood, "autoClickRate = 2", "autoClickRate = nan"),
       "'counter.autoClickRate'"},
      {"no table", "largeNumber = \"1\"\n", "'counter.largeNumber'"},
  };
  for (const BadCase& c : cases) {
    LargeNumberDemoValues v;
    // The good text has an empty clickAmount, so a loader that filled fields in file order would
    // wipe this marker before it reached a bad autoClickAmount.
    v.clickAmount = "untouched";
    std::string error;
    EXPECT_FALSE(LargeNumberDemoData::LoadText(c.text, "demo.toml", v, error)) << c.what;
    EXPECT_NE(error.find("demo.toml"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(v.clickAmount, "untouched") << c.what << ": nothing is half read";
  }
}

TEST(LargeNumberDemoData, MissingFileIsNamed) {
  LargeNumberDemoValues v;
  std::string error;
  EXPECT_FALSE(LargeNumberDemoData::Load("/no/such/folder/LargeNumberDemo.toml", v, error));
  EXPECT_NE(error.find("/no/such/folder/LargeNumberDemo.toml"), std::string::npos) << error;
}

// A bad demo file stops start-up like a bad play scene file, before any scene loads.
TEST(LargeNumberDemoData, BadFileStopsTheSessionWithItsMessage) {
  const std::filesystem::path dir = TestDataDir("window") / "pitfolk-demo-data-session";
  // The folder name is fixed, and copy_file fails on an existing target, so leftovers of an
  // earlier run must go first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "assets" / "scenes");
  const std::filesystem::path shipped =
      std::filesystem::path(PITFOLK_SOURCE_DIR) / "assets" / "scenes";
  for (const char* f : {"Main.toml", "Main_Cats.toml", "screens.toml"}) {
    std::filesystem::copy_file(shipped / f, dir / "assets" / "scenes" / f);
  }
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // session reads it.
  std::ofstream(dir / "assets" / "scenes" / "LargeNumberDemo.toml")
      << Replace(kGood, "displayFullText = false", "displayFullText = 1");
  AppOptions options;
  options.headless = true;
  options.dataDir = (dir / "data").string();
  options.assetsDir = (dir / "assets").string();
  std::string error;
  {
    // The inner scope destroys the session before its folder is removed below.
    GameSession session;
    session.log().SetEchoToStderr(false);
    EXPECT_FALSE(session.Open(options, error));
  }
  EXPECT_NE(error.find("LargeNumberDemo.toml: key 'counter.displayFullText'"), std::string::npos)
      << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pitfolk::test

// The shipped scene files and the messages for broken ones.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scenes/play_scene_data.h"
#include "scenes/toml_reader.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

std::string SceneText(const char* name) {
  std::ifstream in(std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/" + name + ".toml");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SceneFile, ShippedScenesHoldAGoodGame) {
  for (const char* name : {"Main", "Main_Cats"}) {
    PlaySceneData d;
    std::string error;
    // ASSERT leaves the whole test, so a failed load of Main also skips Main_Cats; the checks
    // below would mean nothing on half-filled data.
    ASSERT_TRUE(PlaySceneData::Load(
        std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/" + name + ".toml", name, d, error))
        << error;
    // 15 columns by 10 rows in the pool give 150 positions. The visible count may not exceed the
    // pool, so the shipped scenes use all of it.
    EXPECT_EQ(d.poolPositions.size(), 150u) << name;
    EXPECT_EQ(d.controller.numStickmenVisibleInGame, 150) << name;
    // Has to stop the test, because front() and back() on an empty container are undefined.
    ASSERT_FALSE(d.listObjectives.empty());
    EXPECT_EQ(d.listObjectives.front(), 1500u) << name;
    // 7,000,000,000 is above the 32-bit limit of 4,294,967,295, so this also catches a threshold
    // cut to 32 bits on its way in.
    EXPECT_EQ(d.listObjectives.back(), 7000000000ull) << name;
    EXPECT_EQ(d.buildings.size(), 3u);
    EXPECT_EQ(d.buildings[0].tag, "Hospital");
    EXPECT_EQ(d.buildings[2].tag, "Factory");
    EXPECT_GE(d.agentColors.size(), 2u);
  }
}

// Main_Cats.toml names Main.toml as its base and holds only what differs: its own values
// arrive, every other value is the base's, and an entry of an array of tables keeps the base's
// keys beside the one it changes.
TEST(SceneFile, MainCatsChangesItsOwnValuesAndTakesTheRestFromItsBase) {
  const std::string dir = std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/";
  PlaySceneData main;
  PlaySceneData cats;
  std::string error;
  // The base is loaded on its own as well, so that inherited values can be compared with it
  // instead of being written out here a second time.
  ASSERT_TRUE(PlaySceneData::Load(dir + "Main.toml", "Main", main, error)) << error;
  ASSERT_TRUE(PlaySceneData::Load(dir + "Main_Cats.toml", "Main_Cats", cats, error)) << error;
  EXPECT_EQ(cats.buildings[0].caption, "Nursery");
  EXPECT_EQ(cats.buildings[1].caption, "Incubator");
  EXPECT_EQ(cats.buildings[2].caption, "Mill");
  EXPECT_EQ(cats.controller.selectedColor, glm::vec4(0.45f, 1.0f, 0.55f, 1.0f));
  // Without this the line above would still pass if the base were given the same colour and the
  // override did nothing.
  EXPECT_NE(cats.controller.selectedColor, main.controller.selectedColor);
  EXPECT_EQ(cats.population.mesh, "agent_cat");
  EXPECT_EQ(cats.listObjectivesText.front(), "A litter");
  // The base's.
  EXPECT_EQ(cats.buildings[2].tag, "Factory");
  // Entry 2 has its own caption, "Mill", yet keeps the base's tag and position: entries are merged
  // key by key, not replaced whole.
  EXPECT_EQ(cats.buildings[2].position, main.buildings[2].position);
  EXPECT_FLOAT_EQ(cats.controller.feverSeconds, main.controller.feverSeconds);
  EXPECT_EQ(cats.movingHole.position, main.movingHole.position);
  EXPECT_EQ(cats.listObjectives, main.listObjectives);
  EXPECT_EQ(cats.poolPositions.size(), main.poolPositions.size());
  // A change for one run applies over the merged file.
  PlaySceneData set;
  // feverSeconds is a value the cats scene takes from its base, so the override has to find keys
  // that come from there. The caption check after it shows that the scene's own changes survive
  // the override.
  ASSERT_TRUE(PlaySceneData::Load(dir + "Main_Cats.toml", "Main_Cats", set, error,
                                  {{"main_scene_manager.feverSeconds", "4"}}))
      << error;
  EXPECT_FLOAT_EQ(set.controller.feverSeconds, 4.0f);
  EXPECT_EQ(set.buildings[0].caption, "Nursery");
}

// A file whose base is missing, leads round in a cycle, or that changes what its base lacks is
// refused with the file and the base or key named.
TEST(SceneFile, ABadBaseIsRefusedWithItsName) {
  const std::filesystem::path dir = test::FreshTestDir("scene_base");
  // Returns the full path so that a call can be passed straight to Open. The temporary stream is
  // destroyed at the end of its statement, which flushes and closes the file before anyone reads
  // it.
  auto write = [&dir](const char* name, const char* text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  // The common base of the cases below: table a with x and y, and a list of exactly two entries.
  // Typo, Kind and Short each break one of these shapes.
  write("Base.toml", "[a]\nx = 1\ny = \"base\"\n[[list]]\nv = 1\n[[list]]\nv = 2\n");
  write("Loop1.toml", "base = \"Loop2.toml\"\n");
  write("Loop2.toml", "base = \"Loop1.toml\"\n");
  struct Case {
    const char* file;
    const char* text;
    const char* says;
  };
  // Loop0 is not part of the cycle itself: it leads to Loop1, then Loop2, which names Loop1 again.
  // The message therefore names Loop2.toml, where the chain closes, and not the file that was
  // opened. Short gives one list entry where the base has two, and a list must match its base's
  // length.
  const Case cases[] = {
      {"Gone.toml", "base = \"Nowhere.toml\"\n", "Gone.toml: base 'Nowhere.toml': "},
      {"Self.toml", "base = \"Self.toml\"\n", "Self.toml: base 'Self.toml' makes a cycle"},
      {"Loop0.toml", "base = \"Loop1.toml\"\n", "Loop2.toml: base 'Loop1.toml' makes a cycle"},
      {"Number.toml", "base = 3\n", "Number.toml: key 'base': expected the name of a scene file"},
      {"Typo.toml", "base = \"Base.toml\"\n[a]\nz = 2\n",
       "Typo.toml: key 'a.z': not in its base Base.toml"},
      {"Kind.toml", "base = \"Base.toml\"\na = 2\n",
       "Kind.toml: key 'a': expected a table as in its base Base.toml, found an integer"},
      {"Short.toml", "base = \"Base.toml\"\n[[list]]\nv = 5\n",
       "Short.toml: key 'list': expected 2 entries as in its base Base.toml"},
  };
  for (const Case& c : cases) {
    TomlReader r;
    std::string error;
    EXPECT_FALSE(r.Open(write(c.file, c.text), error)) << c.file;
    // Searched for anywhere in the message, as the files are opened by their full path and some
    // messages go on after the part given here.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A good one: changed keys arrive, the rest is the base's.
  TomlReader r;
  std::string error;
  // Entries are matched by position, so the empty first [[list]] is a placeholder that leaves
  // entry 0 as it was. The second then lands on entry 1, giving v = 1 and v = 9.
  ASSERT_TRUE(r.Open(
      write("Good.toml", "base = \"Base.toml\"\n[a]\nx = 7\n[[list]]\n[[list]]\nv = 9\n"), error))
      << error;
  EXPECT_EQ(r.Int("a.x"), 7);
  EXPECT_EQ(r.Text("a.y"), "base");
  EXPECT_EQ(r.Int("list[0].v"), 1);
  EXPECT_EQ(r.Int("list[1].v"), 9);
  // The base key only steers the merge and is not left among the merged values.
  EXPECT_FALSE(r.Has("base"));
  // Read after the lookups, so that a failure recorded by one of them shows up here too.
  EXPECT_TRUE(r.ok()) << r.error();
}

// Each broken file stops start-up with the file, the key and what was expected.
TEST(SceneFile, BrokenFilesAreNamedWithTheirKey) {
  struct Case {
    const char* from;  // text replaced in Main.toml
    const char* to;
    const char* message;
  };
  // Entry numbers in the messages count from 0, so the second 1500 is entry 1. 201 columns by 10
  // rows make 2010 agents, just over the 2000 allowed, while 4611686018427387904 times 10 does not
  // fit in 64 bits, so the limit must hold without trusting a plain product. 1e300 fits a double
  // but not a float, and nan and inf are valid TOML that only the loader can refuse. The unclosed
  // [camera checks the file name alone.
  const Case cases[] = {
      {"persHorizontalFoV = 55.0", "",
       "Main.toml: key 'camera.persHorizontalFoV': expected a number, found nothing"},
      {"persHorizontalFoV = 55.0", "persHorizontalFoV = \"wide\"",
       "Main.toml: key 'camera.persHorizontalFoV': expected a number, found a string"},
      {"persHorizontalFoV = 55.0", "persHorizontalFoV = 200.0",
       "Main.toml: key 'camera.persHorizontalFoV': expected degrees between 0 and 180"},
      {"position = [0.0, 10.5, -6.5]", "position = [0.0, 10.5]",
       "Main.toml: key 'camera.position': expected an array of 3 numbers, found an array of 2"},
      {"background = [0.56, 0.78, 0.93, 1.0]", "background = [0.56, 0.78, 1.93, 1.0]",
       "Main.toml: key 'camera.background': expected colour components from 0 to 1"},
      {"numStickmenVisibleInGame = 150", "numStickmenVisibleInGame = 151",
       "Main.toml: key 'main_scene_manager.numStickmenVisibleInGame': expected from 1 to the "
       "pool size (150)"},
      {"listObjectives = [1500, 5000,", "listObjectives = [1500, 1500,",
       "Main.toml: key 'objectives.listObjectives': expected ascending thresholds (entry 1"},
      {"\"A small village\", ", "",
       "Main.toml: key 'objectives.listObjectivesText': expected one caption per objective (12)"},
      {"sizeBoostCooldown = 300.0", "sizeBoostCooldown = -1.0",
       "Main.toml: key 'main_scene_manager.sizeBoostCooldown': expected a value of 0 or more"},
      {"caption = \"Factory\"", "kaption = \"Factory\"",
       "Main.toml: key 'buildings[2].caption': expected a string, found nothing"},
      {"elementType = [\"Money\", \"Build\",", "elementType = [\"Money\", \"Gold\",",
       "Main.toml: key 'reward_wheel.elementType': expected kinds"},
      {"columns = 15", "columns = 4611686018427387904",
       "Main.toml: key 'pool.columns': expected columns and rows of 1 or more, at most 2000 "
       "agents in all, found 4611686018427387904 columns and 10 rows"},
      {"columns = 15", "columns = 201",
       "Main.toml: key 'pool.columns': expected columns and rows of 1 or more, at most 2000 "
       "agents in all, found 201 columns and 10 rows"},
      {"persHorizontalFoV = 55.0", "persHorizontalFoV = 1e300",
       "Main.toml: key 'camera.persHorizontalFoV': expected a number within the 32-bit float "
       "range (about 3.4e38), found 1e+300"},
      {"persHorizontalFoV = 55.0", "persHorizontalFoV = nan",
       "Main.toml: key 'camera.persHorizontalFoV': expected a finite number, found nan"},
      {"persHorizontalFoV = 55.0", "persHorizontalFoV = -inf",
       "Main.toml: key 'camera.persHorizontalFoV': expected a finite number, found -inf"},
      {"position = [0.0, 10.5, -6.5]", "position = [0.0, inf, -6.5]",
       "Main.toml: key 'camera.position': expected an array of 3 numbers, found entry 1 as inf"},
      {"background = [0.56, 0.78, 0.93, 1.0]", "background = [0.56, 0.78, nan, 1.0]",
       "Main.toml: key 'camera.background': expected a colour: an array of 4 numbers from 0 to 1 "
       "(red, green, blue, alpha), found entry 2 as nan"},
      {"[camera]", "[camera", "Main.toml:"},
  };
  const std::string base = SceneText("Main");
  // An unreadable Main.toml is reported here once, not as a puzzling failure to find the first
  // case's text.
  ASSERT_FALSE(base.empty());
  for (const Case& c : cases) {
    // Each case starts from the untouched text, so one breakage can't hide behind an earlier one.
    std::string text = base;
    const std::size_t at = text.find(c.from);
    // The text to replace must match Main.toml to the letter. Retuning a value or changing its
    // spacing there means changing the case here; otherwise the load would succeed and test
    // nothing.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    PlaySceneData d;
    std::string error;
    EXPECT_FALSE(PlaySceneData::LoadText(text, "Main.toml", "Main", d, error)) << c.from;
    // rfind with position 0 can match only at the very start, so this means "begins with". The
    // messages may go on, as the one ending in "(entry 1" does.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
  }
}

TEST(SceneFile, TheThreeBuildingsMustAllBeThere) {
  std::string text = SceneText("Main");
  const std::size_t at = text.find("[[buildings]]");
  // Only the first of the three headers is renamed, which leaves two [[buildings]] entries: the
  // table array still exists but has the wrong length.
  text.replace(at, std::string("[[buildings]]").size(), "[[buildingz]]");
  PlaySceneData d;
  std::string error;
  EXPECT_FALSE(PlaySceneData::LoadText(text, "Main.toml", "Main", d, error));
  EXPECT_NE(error.find("key 'buildings'"), std::string::npos) << error;
  EXPECT_NE(error.find("exactly 3 buildings"), std::string::npos) << error;
}

TEST(SceneFile, AMissingFileIsNamed) {
  PlaySceneData d;
  std::string error;
  EXPECT_FALSE(PlaySceneData::Load("/nonexistent/scenes/Main.toml", "Main", d, error));
  // Compared whole: the path appears just as it was passed in, not shortened to the file name.
  EXPECT_EQ(error, "/nonexistent/scenes/Main.toml: cannot be read");
}

// A value changed for one run (`pitfolk sim --set`) arrives where the file's own would, in
// both play scenes; a key the file lacks or a value of another kind is refused, naming it.
TEST(SceneFile, SetChangesAValueAndRefusesUnknownKeysAndBadValues) {
  const std::string path = std::string(PITFOLK_SOURCE_DIR) + "/assets/scenes/Main.toml";
  PlaySceneData d;
  std::string error;
  // One override for each way a value is read: an integer where a float is wanted, a float, bare
  // text without quotes, and an integer. 100 visible agents is allowed, being within 1 to 150.
  ASSERT_TRUE(PlaySceneData::Load(path, "Main", d, error,
                                  {{"main_scene_manager.feverTimeLeft", "4"},
                                   {"shop.priceAugmentation", "1.5"},
                                   {"ui.shop_title", "Market"},
                                   {"main_scene_manager.numStickmenVisibleInGame", "100"}}))
      << error;
  EXPECT_FLOAT_EQ(d.controller.feverTimeLeft, 4.0f) << "an integer where the file has a number";
  EXPECT_FLOAT_EQ(d.shop.priceAugmentation, 1.5f);
  EXPECT_EQ(d.ui.shopTitle, "Market") << "bare text where the file has text";
  EXPECT_EQ(d.controller.numStickmenVisibleInGame, 100);

  struct Bad {
    SceneOverride change;
    const char* says;
  };
  // Widening goes one way only: "4" was accepted above for a number, but "1.5" is refused for an
  // integer. The last two have the right kind and fail later on range, as -1 is below 0 and 100000
  // is above the pool's 150.
  const Bad bad[] = {
      {{"main_scene_manager.feverTimeLen", "4"}, "no such key"},
      {{"nosuchtable.feverTimeLeft", "4"}, "no such key"},
      {{"main_scene_manager.feverTimeLeft", "soon"}, "expected a number"},
      {{"main_scene_manager.numStickmenVisibleInGame", "1.5"}, "expected an integer"},
      {{"main_scene_manager.feverTimeLeft", "true"}, "found a boolean"},
      {{"population.agent", "3"}, "not a value"},
      // The sections' own checks judge the new value as they would the file's.
      {{"main_scene_manager.feverTimeLeft", "-1"}, "a value of 0 or more"},
      {{"main_scene_manager.numStickmenVisibleInGame", "100000"}, "the pool size"},
  };
  for (const Bad& b : bad) {
    PlaySceneData x;
    std::string why;
    EXPECT_FALSE(PlaySceneData::Load(path, "Main", x, why, {b.change})) << b.change.key;
    EXPECT_NE(why.find(b.says), std::string::npos) << why;
    // The key must be in every refusal, since one run can carry several changes and the reader has
    // to know which was wrong.
    EXPECT_NE(why.find(b.change.key), std::string::npos) << "the message names the key: " << why;
  }
}

TEST(SceneFile, SetTextIsTableKeyEqualsValue) {
  SceneOverride o;
  std::string why;
  ASSERT_TRUE(ParseSceneOverride("main_scene_manager.feverTimeLeft=4", o, why)) << why;
  EXPECT_EQ(o.key, "main_scene_manager.feverTimeLeft");
  EXPECT_EQ(o.value, "4");
  ASSERT_TRUE(ParseSceneOverride("ui.shop_title=a=b", o, why));
  EXPECT_EQ(o.value, "a=b") << "only the first = splits";
  // In order: no table before the key, no equals sign, nothing before the equals sign, nothing
  // after it, and an empty table name before the dot.
  for (const char* bad : {"feverTimeLeft=4", "main_scene_manager.feverTimeLeft", "=4",
                          "main_scene_manager.feverTimeLeft=", ".x=1"}) {
    EXPECT_FALSE(ParseSceneOverride(bad, o, why)) << bad;
    EXPECT_NE(why.find("TABLE.KEY=VALUE"), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace pitfolk

// The registered scenes played headless: start-up, a fresh game in each play scene, the end of
// a game through its buttons, and the script actions.
#include "scenes/game_scenes.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/state/date_time_text.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/scene_names.h"
#include "game/state/split_count.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "publisher_services/local_publisher_services.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/play_scene_objects.h"

namespace pitfolk {
namespace {

// Plays the registered scenes without a window, on an in-memory store and a fixed clock, and
// checks what players and scripts would find. A test first writes the store keys and options it
// needs, then calls Start, which reads them, and then moves time on with Frames. Results are read
// from the live objects or through Describe, which has the loaded scenes report into the maps of
// Report2. Those maps are read with at(), so a name that was not reported fails the test instead
// of passing as a default.
class Report2 : public Report {
 public:
  void Label(std::string_view name, const TextLabel* label) override {
    // A missing label gets a text of its own, so it cannot be mistaken for a label that is empty.
    labels[std::string(name)] = label != nullptr ? label->text : "<none>";
  }
  void Active(std::string_view name, const GameObject* object) override {
    // False for a missing object too, and for one that is itself active under an inactive parent.
    active[std::string(name)] = object != nullptr && object->activeInHierarchy();
  }
  std::map<std::string, double> fields;
  std::map<std::string, std::string> labels;
  std::map<std::string, bool> active;

 protected:
  // Numbers and flags share one map of doubles, which is exact for whole numbers up to 2^53; a
  // flag reads as 1.0 or 0.0.
  void FieldInt(std::string_view n, std::int64_t v) override { fields[std::string(n)] = double(v); }
  void FieldUInt(std::string_view n, std::uint64_t v) override {
    fields[std::string(n)] = double(v);
  }
  void FieldFloat(std::string_view n, double v) override { fields[std::string(n)] = v; }
  void FieldBool(std::string_view n, bool v) override { fields[std::string(n)] = v ? 1.0 : 0.0; }
  // Text fields are dropped, as no test here looks at them.
  void FieldText(std::string_view, std::string_view) override {}
};

class GameScenes : public ::testing::Test {
 protected:
  GameScenes() {
    log.SetEchoToStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "pitfolk-sc-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so on success pattern itself is the
    // new directory's path.
    dataDir = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    store = KeyValueStore::OpenInMemory(log);
    platform = std::make_unique<Platform>(log);
    // The platform gets a bare pointer while the fixture owns the store. The store is declared
    // before the platform, so it is destroyed after it.
    platform->SetStore(store.get());
    // A fixed start time keeps absences exact: RestoreBringsBackTheRightNumberOfAgents counts back
    // from this same number.
    platform->clock.UseGameTime(1800000000.0);
    loop = std::make_unique<GameLoop>(*platform);
    options.assetsDir = std::string(PITFOLK_SOURCE_DIR) + "/assets";
    options.dataDir = dataDir;
  }
  ~GameScenes() override {
    // Scenes go first, while the services and the data directory still exist. The services are
    // reached through static calls, so they must be uninstalled or they would carry over into the
    // next test.
    platform->scenes.Shutdown();
    TarvikPlexa::Uninstall();
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which in a destructor would end the
    // whole run.
    std::filesystem::remove_all(dataDir, ec);
  }

  // Loads only the preload scene; the move to a play scene happens in the first frame after it.
  // Options and stored keys must be set before this call.
  void Start() {
    std::string error;
    ASSERT_TRUE(RegisterGameScenes(*platform, options, error)) << error;
    ASSERT_TRUE(platform->scenes.LoadSceneNow(scene_names::kPreload));
  }
  void Frames(int n) {
    // Thirty frames make one second, so the waits of 31 frames below are just over a second.
    for (int i = 0; i < n; ++i) loop->RunFrame(1.0f / 30.0f);
  }
  // Looked up afresh on each call because a scene switch replaces the manager; call it only while
  // a play scene is loaded.
  MainSceneManager& msm() { return *platform->scenes.FindFirstComponent<MainSceneManager>(); }
  // What a script's "press OBJECT" does.
  bool Press(const std::string& name) {
    GameObject* o = platform->scenes.Find(name);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    // False covers three cases: no such object, an object without a button, and a button that
    // refuses the click.
    return b != nullptr && b->Click();
  }
  // A snapshot, so call it again after each change. If two loaded scenes report the same name, the
  // later one wins.
  Report2 Describe() {
    Report2 r;
    platform->scenes.ForEachScene([&](Scene& s) { s.Describe(r); });
    return r;
  }

  Log log;
  std::string dataDir;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GameLoop> loop;
  GameOptions options;
};

TEST_F(GameScenes, PreloadOpensMainOnTheFirstFrameOfAnEmptyStore) {
  Start();
  EXPECT_EQ(platform->scenes.activeSceneName(), scene_names::kPreload);
  Frames(1);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main");
  Frames(2);
  const Report2 r = Describe();
  EXPECT_EQ(r.fields.at("numStickmanKilled"), 1.0);
  EXPECT_EQ(r.fields.at("currency"), 0.0);
  EXPECT_EQ(r.fields.at("gameHasStarted"), 0.0);
  EXPECT_EQ(r.labels.at("stickmanKilledText"), "1/7 Billion");
  EXPECT_EQ(r.labels.at("currencyText"), "0");
  EXPECT_TRUE(r.active.at("TutoUI"));
  EXPECT_TRUE(r.active.at("GameUI"));
  EXPECT_FALSE(r.active.at("ShopUI"));
  EXPECT_FALSE(r.active.at("feverButton"));
  EXPECT_EQ(r.fields.at("numStickmenVisibleInGame"), 150.0);
  EXPECT_EQ(r.fields.at("persHorizontalFoV"), 55.0);
}

TEST_F(GameScenes, AStoredMainCatsOpensDirectlyWithoutTheTutorial) {
  // Stored before Start, so that the preload scene finds it and goes to "Main_Cats" instead of
  // "Main".
  WriteKey(*store, save_keys::kSceneName, "Main_Cats");
  Start();
  Frames(3);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main_Cats");
  const Report2 r = Describe();
  EXPECT_EQ(r.labels.at("stickmanKilledText"), "1/7 Billion");
  EXPECT_FALSE(r.active.at("TutoUI"));
  EXPECT_EQ(r.fields.at("gameHasStarted"), 1.0) << "no tutorial holds the fingers back";
}

TEST_F(GameScenes, ButtonsOfTheSceneRunTheirOperations) {
  Start();
  Frames(3);
  ASSERT_TRUE(Press("TutoNextButton"));
  EXPECT_TRUE(msm().gameHasStarted);
  EXPECT_TRUE(Describe().active.at("handUI"));
  ASSERT_TRUE(Press("shopButton"));
  EXPECT_TRUE(Describe().active.at("ShopUI"));
  ASSERT_TRUE(Press("ShopCloseButton"));
  EXPECT_FALSE(Describe().active.at("ShopUI"));
  ASSERT_TRUE(Press("hapticsButton"));
  EXPECT_TRUE(msm().state->hapticsActivated);
  EXPECT_EQ(platform->scenes.Find("hapticsOffMark"), nullptr);
}

TEST_F(GameScenes, WinningAndClosingTheSummarySwitchesSceneAndKeepsTheServicesFiles) {
  Start();
  Frames(3);
  platform->input.KeyDown(Key::Space);
  Frames(1);
  EXPECT_TRUE(Describe().active.at("SuccesUI"));
  // The summary's button refuses presses for its first second, so this waits 31/30 s.
  Frames(31);
  ASSERT_TRUE(Press("SuccesCloseButton"));
  Frames(2);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main_Cats");
  // An exact count: a key that survives from the finished game, or a new one written when a scene
  // starts, changes it.
  EXPECT_EQ(store->Entries().size(), 4u);
  EXPECT_EQ(Describe().labels.at("stickmanKilledText"), "1/7 Billion");

  // The events file lies in the data directory, outside the store, so the finished game's event
  // must still be there after the save is wiped.
  std::ifstream events(dataDir + "/" + LocalPublisherServices::kEventsFileName);
  std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("\"game_finished\""), std::string::npos);
  EXPECT_NE(all.find("\"game_started\""), std::string::npos);

  // From "Main_Cats" the next game is "Main" again, behind its tutorial.
  msm().OnSuccess();
  Frames(31);
  ASSERT_TRUE(Press("SuccesCloseButton"));
  Frames(3);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main");
  EXPECT_EQ(ReadKey(*store, save_keys::kSceneName), "Main");
  EXPECT_TRUE(Describe().active.at("TutoUI"));
}

TEST_F(GameScenes, TheSummaryClosesTheShopAndItsButtonTakesPressesOnlyAfterASecond) {
  Start();
  Frames(3);
  msm().OnShopButtonClicked();
  ASSERT_TRUE(Describe().active.at("ShopUI"));
  platform->input.KeyDown(Key::Space);
  Frames(1);
  EXPECT_TRUE(Describe().active.at("SuccesUI"));
  EXPECT_FALSE(Describe().active.at("ShopUI")) << "the summary is the only screen left";
  EXPECT_FALSE(Press("SuccesCloseButton")) << "a tap meant for the shop must not wipe the save";
  // With the frame above this makes 28, about 0.93 s, still too early. The 4 frames that follow
  // make 32, about 1.07 s. Both stay clear of the exact second, where rounding could decide.
  Frames(27);
  EXPECT_FALSE(Press("SuccesCloseButton"));
  Frames(4);
  ASSERT_TRUE(Press("SuccesCloseButton"));
  Frames(2);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main_Cats");
}

TEST_F(GameScenes, AGameWonAndLeftBeforeTheSummaryClosedShowsTheSummaryAgain) {
  WriteKey(*store, save_keys::kAlreadyDone, 1);
  WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
  // Just past the goal of 7 billion; the extra 500 is too small to show in "7.00B".
  SplitCount::Save(*store, save_keys::kHumanCount, 7000000500ull);
  Start();
  Frames(3);
  ASSERT_EQ(platform->scenes.activeSceneName(), "Main");
  EXPECT_TRUE(msm().isVictory);
  EXPECT_TRUE(Describe().active.at("SuccesUI"));
  EXPECT_EQ(Describe().labels.at("stickmanKilledText"), "7.00B/7 Billion");
  Frames(31);
  ASSERT_TRUE(Press("SuccesCloseButton"));
  Frames(2);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main_Cats");
}

TEST_F(GameScenes, ScriptActionsCallOperationsAndSetTheAdsPolicy) {
  Start();
  Frames(3);
  std::string error;
  EXPECT_TRUE(platform->scriptCommands.Run("call", {"MainSceneManager.OnShopButtonClicked"}, error))
      << error;
  EXPECT_TRUE(Describe().active.at("ShopUI"));
  EXPECT_TRUE(platform->scriptCommands.Run("call", {"UIManager.OnHapticsButtonClicked"}, error));
  EXPECT_TRUE(msm().state->hapticsActivated);
  // A failed command returns false and explains itself in error, which is compared word for word
  // here, so rewording a message breaks this test.
  EXPECT_FALSE(platform->scriptCommands.Run("call", {"Shop.Open"}, error));
  EXPECT_EQ(error, "no scene operation named 'Shop.Open'");
  EXPECT_FALSE(platform->scriptCommands.Run("call", {"MainSceneManager.OnSuccess", "now"}, error));
  EXPECT_EQ(error, "MainSceneManager.OnSuccess: takes no arguments");

  EXPECT_TRUE(platform->scriptCommands.Run("ads", {"watch"}, error));
  bool watched = false;
  // The callback writes to a local by reference, so it has to have run by the end of the next
  // frame, before the test returns.
  TarvikPlexa::ShowRewardedVideo([&](bool w) { watched = w; }, "FreeUpgradeRV");
  Frames(1);
  EXPECT_TRUE(watched);
  EXPECT_FALSE(platform->scriptCommands.Run("ads", {"maybe"}, error));
  EXPECT_EQ(error, "ads takes watch, skip or card");
}

TEST_F(GameScenes, TheCohortOfTheCommandLineReachesTheServices) {
  // Set before Start, because the options are handed over when the scenes are registered.
  options.cohort = "AB12SpecialGuy";
  Start();
  EXPECT_EQ(TarvikPlexa::GetPlayerCohort(), "AB12SpecialGuy");
}

TEST_F(GameScenes, ABrokenSceneFileStopsStartUpAndRegistersNothing) {
  const std::string assets = dataDir + "/assets";
  std::filesystem::create_directories(assets + "/scenes");
  // The first scene file is a good one, so the failure comes from the second alone: it gives the
  // camera a position but no look_at.
  std::filesystem::copy_file(options.assetsDir + "/scenes/Main.toml", assets + "/scenes/Main.toml");
  std::ofstream(assets + "/scenes/Main_Cats.toml") << "[camera]\nposition = [0, 1, 2]\n";
  options.assetsDir = assets;
  std::string error;
  EXPECT_FALSE(RegisterGameScenes(*platform, options, error));
  EXPECT_EQ(error, assets +
                       "/scenes/Main_Cats.toml: key 'camera.look_at': expected an array of "
                       "3 numbers, found nothing");
  // Start-up is all or nothing: though Main.toml is valid, neither the preload scene nor the
  // services may be left in place.
  EXPECT_FALSE(platform->scenes.HasScene(scene_names::kPreload));
  EXPECT_FALSE(TarvikPlexa::installed());
}

// Every object the builders ask for by name is made by the shipped files: a name asked for and
// not made would be logged (see PlaySceneObjectsTest), and none is.
TEST_F(GameScenes, TheShippedScenesMakeEveryObjectTheCodeAsksFor) {
  Start();
  Frames(2);
  ASSERT_EQ(platform->scenes.activeSceneName(), "Main");
  // Loaded directly, without winning a game first; the log then holds the lines of both play
  // scenes for the loop below.
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main_Cats"));
  Frames(2);
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find("no object named"), std::string::npos) << line;
  }
}

// A name no object has is kept, once, for a log line naming the scene file and the name; the
// caller gets null and the game goes on without the object. Asking whether a name exists
// (objects a scene may leave out) records nothing.
TEST(PlaySceneObjectsTest, AMissingNameIsReportedWithTheFileAndTheName) {
  Log log;
  Platform platform(log);
  Scene scene(platform, "Test");
  PlaySceneObjects o;
  o.file = "scenes/Main.toml";
  GameObject& shop = o.CreateNamed(scene, "shopButton");
  EXPECT_EQ(o.Named("shopButton"), &shop);
  EXPECT_EQ(o.Named("shopButon"), nullptr);
  // The same wrong name is asked for a second time, by another route, and must still give a single
  // entry in the list below.
  EXPECT_EQ(o.ComponentOn<Button>("shopButon"), nullptr);
  EXPECT_FALSE(o.Has("rewardQuantityText1"));
  EXPECT_EQ(o.MissingNames(),
            std::vector<std::string>{"scenes/Main.toml: no object named 'shopButon' (neither the "
                                     "scene file nor screens.toml makes one)"});
}

}  // namespace
}  // namespace pitfolk

namespace pitfolk {
namespace {

TEST_F(GameScenes, AFreshGamePutsTheWholePoolOnTheField) {
  Start();
  Frames(3);
  // 150 is the size of the whole pool, and the humans stand on the field even though the tutorial
  // still holds the game back.
  EXPECT_EQ(msm().state->listStickmanInGame.size(), 150u);
  EXPECT_FALSE(msm().gameHasStarted);
}

// Traced by case: a count of 120 leaves 150 - 120 = 30 humans to place, while 150 and 499 leave
// none. From 1000 on, 12 on screen plus 5 per second over 10 seconds gives 62, and 140 plus 50
// would be 190 but is capped at the pool's 150.
TEST_F(GameScenes, RestoreBringsBackTheRightNumberOfAgents) {
  struct Case {
    uint64_t count;
    int32_t onScreen;
    int32_t perSecond;
    double away;
    std::size_t placed;
  };
  // First 500: the humans not yet counted. Production: those on screen plus P times the absence.
  const Case cases[] = {
      {120, 0, 0, 0.0, 30},    {150, 0, 0, 0.0, 0},       {499, 0, 0, 0.0, 0},
      {1000, 12, 5, 10.0, 62}, {1000, 140, 5, 10.0, 150},
  };
  for (const Case& c : cases) {
    // Each case is a new launch on the same store, so the old scenes and services are taken down,
    // in the destructor's order, before the store is emptied and the platform replaced.
    platform->scenes.Shutdown();
    TarvikPlexa::Uninstall();
    store->DeleteAll();
    platform = std::make_unique<Platform>(log);
    platform->SetStore(store.get());
    platform->clock.UseGameTime(1800000000.0);
    // The loop is tied to the platform it was built with, so a new platform needs a new loop
    // before the next frame.
    loop = std::make_unique<GameLoop>(*platform);
    SplitCount::Save(*store, save_keys::kHumanCount, c.count);
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    WriteKey(*store, save_keys::kNumStickmanOnScreen, c.onScreen);
    WriteKey(*store, save_keys::kNumStickmanInstantiatedPerSec, c.perSecond);
    // Saved as the fixed clock's time less the absence, so the game sees the player away for
    // exactly c.away seconds.
    WriteKey(*store, save_keys::kLastSavedTimeAndDate, DateTimeText::Format(1800000000.0 - c.away));
    Start();
    Frames(3);
    EXPECT_EQ(msm().state->listStickmanInGame.size(), c.placed) << c.count << " " << c.onScreen;
  }
}

}  // namespace
}  // namespace pitfolk

// Start-up through the preload scene, the survivor, levels, screens, camera and internet check.
#include "flow_fixture.h"

#include "game/camera/camera_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/save_manager.h"
#include "game/hud/progress_bar_ui.h"
#include "game/state/current_scene.h"
#include "game/state/game_state.h"
#include "platform/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_theme.h"

namespace pitfolk::test {
namespace {

using Lifecycle = FlowTest;

// A missing key and a scene that is not registered both lead to Main; only the second leaves a log
// line. Each round wipes the store and builds a new platform, so nothing carries over from the
// case before.
TEST_F(Lifecycle, PreloadWaitsForTheServicesThenOpensTheStoredScene) {
  struct Case {
    const char* stored;
    const char* opened;
  };
  for (const Case& c : {Case{nullptr, "Main"}, Case{"Main_Cats", "Main_Cats"}, Case{"Main", "Main"},
                        Case{"Lobby", "Main"}}) {
    store->DeleteAll();
    if (c.stored != nullptr) WriteKey(*store, save_keys::kSceneName, c.stored);
    NewPlatform();
    ASSERT_TRUE(platform->scenes.LoadSceneNow("Preload"));
    // One second of frames without an answer from the services.
    RunFrames(30);
    // No time-out: without the services' word the preload scene stays.
    EXPECT_EQ(platform->scenes.activeSceneName(), "Preload");
    EXPECT_EQ(platform->time.targetFrameRate, GameManager::kTargetFrameRate);
    services.FinishInit();
    RunFrames(1);
    EXPECT_EQ(platform->scenes.activeSceneName(), c.opened);
    // The play scene is active after the first frame, but its controller is checked as the
    // manager's current one only after running a frame of its own.
    RunFrames(1);
    EXPECT_EQ(GameManager::Instance()->currentSceneManager, &msm());
  }
  // The log belongs to the fixture and not to a platform, so a line from an earlier round can
  // still be found here.
  EXPECT_TRUE(LogHas("Stored scene 'Lobby' is not in the build; opening 'Main'"));
}

// Only the exact name "Main" counts. "Lobby" gives false here, although the preload scene would
// open Main for it. Main comes twice, with other names between, so an answer remembered from an
// earlier value would fail.
TEST_F(Lifecycle, TheStoredSceneIsReadAgainAfterEveryChangeOfTheStore) {
  for (const char* stored : {"Main_Cats", "Main", "Lobby", "Main"}) {
    WriteKey(*store, save_keys::kSceneName, stored);
    EXPECT_EQ(StoredSceneIsMain(*platform), std::string(stored) == "Main") << stored;
  }
  // Another game's store, whatever it holds, is read for itself.
  auto other = KeyValueStore::OpenInMemory(log);
  WriteKey(*other, save_keys::kSceneName, "Main_Cats");
  Platform second(log);
  second.SetStore(other.get());
  EXPECT_FALSE(StoredSceneIsMain(second));
  // Asking the first platform again after the second shows that the answer belongs to its own
  // store and was not replaced by the other one's.
  EXPECT_TRUE(StoredSceneIsMain(*platform));
}

TEST_F(Lifecycle, TheGameManagerIsTheOneSurvivor) {
  WriteKey(*store, save_keys::kCurrentLevel, 4);
  WriteKey(*store, save_keys::kLevelToPlay, 2);
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Preload"));
  RunFrames(1);
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_currentLevel, 4);
  EXPECT_EQ(first->levelToPlay, 2);
  // Changed in memory only, while the store still says 4. A manager that had been replaced or had
  // read the store again would show 4 below.
  first->_currentLevel = 9;

  // Loading the preload scene again makes a second manager, which removes itself.
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Preload"));
  RunFrames(1);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(first->_currentLevel, 9);
  // The survivor lives in the persistent scene and a newly built copy would be in the active one,
  // so both are searched and together must hold a single manager.
  std::vector<GameManager*> all;
  platform->scenes.persistentScene().FindComponents(all, true);
  platform->scenes.activeScene().FindComponents(all, true);
  EXPECT_EQ(all.size(), 1u);

  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  RunFrames(1);
  EXPECT_EQ(GameManager::Instance(), first);
  // The manager outlives the scenes, so its pointer to the current controller has to be set anew
  // by every play scene that opens.
  EXPECT_EQ(first->currentSceneManager, &msm());
}

// An index past the last template goes back to the first one. With three templates the valid
// indexes are 0 to 2, so a stored 3 becomes 0, and that 0 is written back to the store.
// GetLevelById itself corrects nothing and throws for 3 and -1.
TEST_F(Lifecycle, TheLevelIndexIsClampedToTheTemplates) {
  LevelManager levels;
  for (int i = 0; i < 3; ++i) {
    levels.listLevels.push_back(
        Prefab{"Level" + std::to_string(i), [](GameObject& o) { o.AddComponent<Level>(); }});
  }
  EXPECT_THROW(static_cast<void>(levels.GetLevelById(3)), std::out_of_range);
  EXPECT_THROW(static_cast<void>(levels.GetLevelById(-1)), std::out_of_range);

  WriteKey(*store, save_keys::kLevelToPlay, 3);
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Preload"));
  RunFrames(1);
  // The templates must be handed over after the preload scene has made the manager and before Main
  // opens, because Main builds the level from them.
  GameManager::Instance()->_LevelManager = &levels;
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  RunFrames(1);
  EXPECT_EQ(GameManager::Instance()->levelToPlay, 0);
  EXPECT_EQ(SaveManager::GetLevelToPlay(*store), 0);
  EXPECT_NE(platform->scenes.activeScene().Find("Level0"), nullptr);
  EXPECT_EQ(platform->scenes.activeScene().Find("Level1"), nullptr);
  // The manager lives until the fixture shuts its scenes down, but levels ends with this function,
  // so the pointer is cleared first.
  GameManager::Instance()->_LevelManager = nullptr;
}

// Both stored levels go from 0 to 1. The next level opens in Main even when the stored scene is
// Main_Cats and the game was being played there.
TEST_F(Lifecycle, NextLevelRaisesAndStoresTheLevelsAndOpensMain) {
  WriteKey(*store, save_keys::kSceneName, "Main_Cats");
  Open("Main_Cats");
  ui().OnNextLevelButtonClicked();
  RunFrames(1);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main");
  EXPECT_EQ(SaveManager::GetCurrentLevel(*store), 1);
  EXPECT_EQ(SaveManager::GetLevelToPlay(*store), 1);
  EXPECT_EQ(GameManager::Instance()->_currentLevel, 1);
}

// The mark means that haptics are off, so it is always the opposite of hapticsActivated. A fresh
// game starts with them off, so the first click turns them on.
TEST_F(Lifecycle, HapticsButtonTurnsHapticsOnFirstAndHidesTheMark) {
  MainSceneManager& m = Open();
  GameObject& mark = platform->scenes.activeScene().CreateObject("hapticsOffMark");
  ui().OnHapticsButtonClicked(&mark);
  EXPECT_TRUE(m.state->hapticsActivated);
  EXPECT_FALSE(mark.activeSelf());
  ui().OnHapticsButtonClicked(&mark);
  EXPECT_FALSE(m.state->hapticsActivated);
  EXPECT_TRUE(mark.activeSelf());
}

// Turning vibration on buzzes once and turns the button behind the mark green; off again brings
// the mark and the plain button back, without a buzz.
TEST_F(Lifecycle, TheVibrationButtonShowsItsStateAndBuzzesWhenTurnedOn) {
  Open();
  GameObject& button = platform->scenes.activeScene().CreateObject("hapticsButton");
  Image& back = button.AddComponent<Image>();
  // A copy taken before the click; a reference would follow the image and compare the new colour
  // with itself.
  const glm::vec4 off = back.color;
  // The mark is made a child of the button because the click hands over only the mark, and the
  // image to colour is the one on its parent.
  GameObject& mark = platform->scenes.activeScene().CreateObject("hapticsOffMark", &button);
  // Later checks are made relative to this count, so a buzz during start-up would not upset them.
  const int before = platform->haptics.successCount;
  ui().OnHapticsButtonClicked(&mark);
  EXPECT_EQ(platform->haptics.successCount, before + 1);
  EXPECT_NE(back.color, off);
  EXPECT_FALSE(mark.activeSelf());
  ui().OnHapticsButtonClicked(&mark);
  EXPECT_EQ(platform->haptics.successCount, before + 1);
  EXPECT_EQ(back.color, ui_theme::kIconButton) << "the plain icon button";
  EXPECT_TRUE(mark.activeSelf());
}

// A key press is seen by the next frame, so each KeyDown is followed by one. The check reads the
// part's own flag, which does not depend on whether GameUI is shown.
TEST_F(Lifecycle, DevelopmentKeyHTogglesTheFirstPartOfTheHud) {
  Open();
  GameObject* part = ui().GameUI->children().front();
  platform->input.KeyDown(Key::H);
  RunFrames(1);
  EXPECT_FALSE(part->activeSelf());
  platform->input.KeyDown(Key::H);
  RunFrames(1);
  EXPECT_TRUE(part->activeSelf());
}

TEST_F(Lifecycle, InternetCheckBlocksAndUnblocksInput) {
  MainSceneManager& m = Open();
  // The tutorial comes up on this second frame. After the single frame in Open, gameHasStarted is
  // still true and TutoUI hidden, as the report test at the end of the file relies on.
  RunFrames(1);
  ASSERT_FALSE(m.gameHasStarted);  // the tutorial of a fresh game
  auto* check = platform->scenes.FindFirstComponent<CheckInternet>();
  platform->reachability.SetOverride(false);
  check->CheckInternetConnection();
  // Already false because of the tutorial, so here it is the pop-up that shows the loss of
  // connection was noticed.
  EXPECT_FALSE(m.gameHasStarted);
  EXPECT_TRUE(ui().InternetErrorPopUp->activeSelf());
  platform->reachability.SetOverride(true);
  check->CheckInternetConnection();
  // Unblocked although the tutorial is still shown.
  EXPECT_TRUE(m.gameHasStarted);
  EXPECT_FALSE(ui().InternetErrorPopUp->activeSelf());
  EXPECT_TRUE(ui().TutoUI->activeSelf());
}

// The width stays fixed and the height follows the screen's ratio. At 1080 / 1920 = 0.5625, a 90
// degree width gives 2 * atan(tan(45) / 0.5625) = 121.29 degrees. The orthographic size is half
// the height: 10 / 0.5625 / 2 = 8.8889.
TEST(CameraFit, FiguresForAPortraitPhone) {
  EXPECT_NEAR(CameraController::VerticalFieldOfViewFor(90.0f, 1080, 1920), 121.29f, 0.01f);
  EXPECT_NEAR(CameraController::OrthographicSizeFor(10.0f, 1080, 1920), 8.8889f, 0.0001f);
  // Landscape keeps the same width: a smaller vertical angle and size.
  EXPECT_NEAR(CameraController::VerticalFieldOfViewFor(90.0f, 1920, 1080), 58.71f, 0.01f);
  EXPECT_NEAR(CameraController::OrthographicSizeFor(10.0f, 1920, 1080), 2.8125f, 0.0001f);
}

TEST_F(Lifecycle, CameraIsRefittedOnTheNextFrameAfterTheScreenTurns) {
  platform->scenes.Register("Camera", [](Scene& s) {
    GameObject& o = s.CreateObject("Main Camera");
    o.AddComponent<Camera>();
    o.AddComponent<CameraController>();
    GameObject& ortho = s.CreateObject("Ortho Camera");
    // The same controller serves both kinds of camera. This flag decides whether it fits the
    // orthographic size or the field of view.
    ortho.AddComponent<Camera>().orthographic = true;
    ortho.AddComponent<CameraController>();
  });
  platform->screen = {1080, 1920};
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Camera"));
  RunFrames(1);
  auto* persp = platform->scenes.activeScene().Find("Main Camera")->GetComponent<Camera>();
  auto* ortho = platform->scenes.activeScene().Find("Ortho Camera")->GetComponent<Camera>();
  EXPECT_NEAR(persp->fieldOfView, 121.29f, 0.01f);
  EXPECT_NEAR(ortho->orthographicSize, 8.8889f, 0.0001f);
  platform->screen = {1920, 1080};
  // Nothing tells the controller about the turn; running one frame is enough for it to notice the
  // new size and refit both cameras.
  RunFrames(1);
  EXPECT_NEAR(persp->fieldOfView, 58.71f, 0.01f);
  EXPECT_NEAR(ortho->orthographicSize, 2.8125f, 0.0001f);
  // A minimised window reporting no size keeps the last fit.
  platform->screen = {0, 0};
  RunFrames(1);
  EXPECT_NEAR(persp->fieldOfView, 58.71f, 0.01f);
}

TEST_F(Lifecycle, ProgressBarShowsTheLevelAndTheNext) {
  WriteKey(*store, save_keys::kCurrentLevel, 6);
  // The preload scene comes first because it creates the manager that reads level 6 from the
  // store, and the bar asks that manager for the level.
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Preload"));
  RunFrames(1);
  platform->scenes.Register("Bar", [](Scene& s) {
    GameObject& o = s.CreateObject("Bar");
    auto& fill = o.AddComponent<Image>();
    // Starts at a value other than 0, so the 0 checked at the end shows that the bar emptied
    // itself when it started.
    fill.fillAmount = 0.7f;
    auto& a = s.CreateObject("Start").AddComponent<TextLabel>();
    auto& b = s.CreateObject("End").AddComponent<TextLabel>();
    // The level source is set on the new component before the first frame runs, which is when the
    // labels are filled: 6 at the start and 6 + 1 = 7 at the end.
    o.AddComponent<ProgressBarUI>(&fill, &a, &b).currentLevel = [] {
      return GameManager::Instance()->_currentLevel;
    };
  });
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Bar"));
  RunFrames(1);
  Scene& s = platform->scenes.activeScene();
  EXPECT_EQ(s.Find("Start")->GetComponent<TextLabel>()->text, "6");
  EXPECT_EQ(s.Find("End")->GetComponent<TextLabel>()->text, "7");
  EXPECT_FLOAT_EQ(s.Find("Bar")->GetComponent<Image>()->fillAmount, 0.0f);
}

TEST_F(Lifecycle, ReportNamesTheControllerFieldsLabelsAndScreens) {
  Open();
  MapReport report;
  // Walks over every scene and not just the active one, because the game manager that reports
  // _currentLevel lives outside the play scene.
  platform->scenes.ForEachScene([&](Scene& s) { s.Describe(report); });
  EXPECT_EQ(report.numbers.at("numStickmanKilled"), 1.0);
  EXPECT_EQ(report.numbers.at("currency"), 0.0);
  // Numbers and flags arrive in the same map, so a true flag reads as 1.0.
  EXPECT_EQ(report.numbers.at("gameHasStarted"), 1.0);
  EXPECT_EQ(report.numbers.at("sizeBoostRemainingCooldown"), 0.0);
  EXPECT_EQ(report.labels.at("stickmanKilledText"), "1/7 Billion");
  EXPECT_EQ(report.active.at("TutoUI"), false);
  EXPECT_EQ(report.active.at("GameUI"), true);
  // Checks only that the field is reported under this name, whatever its value.
  EXPECT_EQ(report.numbers.count("_currentLevel"), 1u);
}

}  // namespace
}  // namespace pitfolk::test

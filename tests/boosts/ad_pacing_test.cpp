// The ad manager's interstitial countdowns by cohort, the interstitial request and its
// completion, and the fever double-up offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "boosts/ab_test_manager.h"
#include "boosts/ad_manager.h"
#include "fake_publisher_services.h"
#include "game_flow/main_scene_manager.h"
#include "game_flow/save_keys.h"
#include "game_flow/ui_manager.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {
namespace {

// Runs the ad manager in a small hand-built scene against fake publisher services that hold their
// answers until a test gives them. That gap lets a test check the state before an answer, or load
// the empty "Other" scene first so the answer arrives after the ad manager is gone.
class AdPacing : public ::testing::Test {
 protected:
  AdPacing() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    store = KeyValueStore::OpenInMemory(log);
    platform.SetStore(store.get());
    platform.scenes.Register("Test", [this](Scene& s) { Build(s); });
    platform.scenes.Register("Other", [](Scene&) {});
  }
  // Ends the scenes while the store, log and services still exist; the members are destroyed after
  // this body.
  ~AdPacing() override { platform.scenes.Shutdown(); }

  // The controller and the screens manager sit on an inactive holder: only the fields the
  // offers touch are used, none of the controller's start-up runs.
  void Build(Scene& s) {
    GameObject& holder = s.CreateObject("holder");
    holder.SetActive(false);
    ui = &s.CreateObject("UIManager", &holder).AddComponent<UIManager>();
    ui->FeverPopUp = &s.CreateObject("FeverPopUp");
    main = &s.CreateObject("MainSceneManager", &holder).AddComponent<MainSceneManager>();
    main->uiManager = ui;
    main->feverButton = &s.CreateObject("feverButton");
    // Starts hidden, so a test that finds it active knows the offer's reward switched it on.
    main->feverButton->SetActive(false);
    s.CreateObject("ABTestManager").AddComponent<ABTestManager>();
    // Not under the inactive holder, unlike the controller: its start-up has to run to set the
    // countdowns.
    ad = &s.CreateObject("AdManager").AddComponent<AdManager>();
  }
  // The cohort must be in place before the scene loads, and so must any saved keys, because the
  // first frame runs the start-up that picks the countdowns from them.
  void Start(const std::string& cohort) {
    services.cohort = cohort;
    platform.scenes.LoadSceneNow("Test");
    loop.RunFrame(1.0f / 30.0f);
  }
  // Counts lines equal to the whole text; a longer line that contains it doesn't count.
  [[nodiscard]] int Logged(const std::string& line) const {
    const auto& l = log.lines();
    return static_cast<int>(std::count(l.begin(), l.end(), line));
  }

  // Members are destroyed in reverse order, so the platform, which holds a plain pointer to the
  // store, goes before the store, the log and these services.
  testing::FakePublisherServices services;
  Log log;
  std::unique_ptr<KeyValueStore> store;
  Platform platform;
  GameLoop loop;
  UIManager* ui = nullptr;
  MainSceneManager* main = nullptr;
  AdManager* ad = nullptr;
};

TEST_F(AdPacing, CountdownsAndArmingByCohortAndPlayer) {
  // `first` and `between` are the running countdowns after the first frame; the Reset fields are
  // the values they restart from.
  struct Case {
    const char* cohort;
    int atLeastOneKilled;
    float first, firstReset, between, betweenReset;
    bool armed, pastFirstCountdown;
  };
  // Of these cohorts, the "AB14 All AB New" texts alone arm the countdown and shorten the gap
  // between interstitials from 90 to 60. The similar "AB14 All AB 8" must keep the defaults.
  const Case cases[] = {
      {"", 0, 90, 90, 90, 90, false, false},
      {"", 1, 90, 90, 90, 90, false, false},
      {"AB9 Faster Level - iOS", 1, 90, 90, 90, 90, false, false},
      {"AB14 All AB 8 - Android", 1, 90, 90, 90, 90, false, false},
      {"AB15 All Except Fast Level - iOS", 0, 90, 90, 90, 90, false, false},
      // The returning player's first interstitial comes at once.
      {"AB14 All AB New - iOS", 1, 0, 0, 60, 60, true, false},
      // A new player keeps the first countdown's own value and starts between interstitials.
      {"AB14 All AB New - Android", 0, 90, 90, 60, 60, true, true},
  };
  for (const Case& c : cases) {
    // Clears what the previous row saved before this row's key is written.
    store->DeleteAll();
    WriteKey(*store, save_keys::kAtLeastOneKilled, c.atLeastOneKilled);
    Start(c.cohort);
    // The kill flag is part of the label because the first two rows have the same empty cohort.
    const std::string what = std::string(c.cohort) + " / " + std::to_string(c.atLeastOneKilled);
    EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, c.first) << what;
    EXPECT_FLOAT_EQ(ad->GetInitialTimeSinceStartedGame(), c.firstReset) << what;
    EXPECT_FLOAT_EQ(ad->timeLeftSinceLastAd, c.between) << what;
    EXPECT_FLOAT_EQ(ad->GetInitialTimeSinceLastAd(), c.betweenReset) << what;
    EXPECT_EQ(ad->canCountDown, c.armed) << what;
    EXPECT_EQ(ad->GetAdAlreadyWatched(), c.pastFirstCountdown) << what;
    EXPECT_FALSE(ad->timerPaused) << what;
    // Unloads this row's scene, so the next Start builds new managers instead of reading ones
    // already set up.
    platform.scenes.LoadSceneNow("Other");
  }
}

TEST_F(AdPacing, InterstitialAsksWithItsPlacementAndItsCompletionMovesToTheSecondCountdown) {
  Start("");
  ad->ShowInterstitialAd();
  ASSERT_EQ(services.interstitials, std::vector<std::string>{"Interstitial_Ad"});
  EXPECT_EQ(services.interstitialsIgnoringConditions, 1);
  EXPECT_FALSE(ad->GetAdAlreadyWatched()) << "not before the interstitial completes";
  // Requesting the interstitial changes nothing yet; the move to the second countdown happens in
  // this completion.
  services.CompleteInterstitials();
  EXPECT_TRUE(ad->GetAdAlreadyWatched());
  EXPECT_EQ(Logged("Interstitial successfully played."), 1);
}

TEST_F(AdPacing, InterstitialCompletingAfterTheSceneIsGoneIsHarmless) {
  Start("");
  ad->ShowInterstitialAd();
  platform.scenes.LoadSceneNow("Other");
  // `ad` dangles from here on, so the outcome is read from the log: the completion must return
  // without touching the destroyed manager or writing its line.
  services.CompleteInterstitials();
  EXPECT_EQ(Logged("Interstitial successfully played."), 0);
}

TEST_F(AdPacing, WatchedDoubleUpBringsTheFeverButtonBackAndClosesThePopUp) {
  Start("");
  main->uiManager->FeverPopUp->SetActive(true);
  // Linked by hand, since the double-up reaches the fever button and the pop-up through this
  // pointer.
  ad->_mainSceneManager = main;
  // Taken before the click so the reward is measured as a difference: with this cohort both
  // countdowns go from 90 to 105.
  const float first = ad->timeSinceStartedGame;
  const float between = ad->timeLeftSinceLastAd;
  ad->OnDoubleUpFeverButtonClicked();
  ASSERT_EQ(services.placements, std::vector<std::string>{"DoubleUpFeverButtonRV"});
  EXPECT_FALSE(main->feverButton->activeSelf()) << "nothing before the video ends";
  services.AnswerRewarded(true);
  EXPECT_TRUE(main->feverButton->activeSelf());
  EXPECT_FALSE(ui->FeverPopUp->activeSelf());
  EXPECT_EQ(Logged("Ad watched"), 1);
  EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, first + 15.0f);
  EXPECT_FLOAT_EQ(ad->timeLeftSinceLastAd, between + 15.0f);
}

TEST_F(AdPacing, SkippedDoubleUpLeavesThePopUpAndTheTimers) {
  Start("");
  main->uiManager->FeverPopUp->SetActive(true);
  ad->_mainSceneManager = main;
  const float first = ad->timeSinceStartedGame;
  ad->OnDoubleUpFeverButtonClicked();
  // A refused video has its own log line and must give no part of the reward: no button, no closed
  // pop-up, no added seconds.
  services.AnswerRewarded(false);
  EXPECT_FALSE(main->feverButton->activeSelf());
  EXPECT_TRUE(ui->FeverPopUp->activeSelf());
  EXPECT_EQ(Logged("Ad skipped or unavailable"), 1);
  EXPECT_EQ(Logged("Ad watched"), 0);
  EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, first);
}

TEST_F(AdPacing, DoubleUpAnsweredAfterTheSceneIsGoneIsHarmless) {
  Start("");
  ad->_mainSceneManager = main;
  ad->OnDoubleUpFeverButtonClicked();
  platform.scenes.LoadSceneNow("Other");
  // Both `ad` and `main` are gone by now. Even a watched video has to be dropped, because the
  // reward would act on destroyed objects.
  services.AnswerRewarded(true);
  EXPECT_EQ(Logged("Ad watched"), 0);
}

}  // namespace
}  // namespace pitfolk

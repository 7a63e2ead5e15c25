// The ad manager's interstitial countdowns by cohort, the interstitial request and its
// completion, and the fever double-up offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/ad_manager.h"
#include "game/boosts/fever_timer.h"
#include "game/cohorts/ab_test_manager.h"
#include "game/events/game_events.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "scenes/play_scene_events.h"
#include "scenes/play_scene_objects.h"
#include "support/fake_publisher_services.h"

namespace pitfolk {
namespace {

// Holds an ad manager joined to real fever and screen objects. Unlike a fixture that loads in its
// constructor, this one waits for Start, so a test can first write the save that the creation step
// reads.
class AdPacing : public ::testing::Test {
 protected:
  AdPacing() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    store = KeyValueStore::OpenInMemory(log);
    platform.SetStore(store.get());
    platform.scenes.Register("Test", [this](Scene& s) { Build(s); });
    platform.scenes.Register("Other", [](Scene&) {});
  }
  // Closes the scene while the store and services that it uses still exist.
  ~AdPacing() override { platform.scenes.Shutdown(); }

  // The controller and the screens manager sit on an inactive holder: only the fields the
  // offers touch are used, none of the controller's start-up runs.
  void Build(Scene& s) {
    GameObject& holder = s.CreateObject("holder");
    holder.SetActive(false);
    ui = &s.CreateObject("UIManager", &holder).AddComponent<UIManager>();
    ui->FeverPopUp = &s.CreateObject("FeverPopUp");
    GameObject& controller = s.CreateObject("MainSceneManager", &holder);
    auto& events = controller.AddComponent<GameEvents>();
    fever = &controller.AddComponent<FeverTimer>();
    auto& state = controller.AddComponent<GameState>();
    main = &controller.AddComponent<MainSceneManager>();
    main->state = &state;
    fever->_gameState = &state;
    main->uiManager = ui;
    fever->feverButton = &s.CreateObject("feverButton");
    // Starts hidden, so finding it active later proves that the watched answer reached the fever.
    fever->feverButton->SetActive(false);
    auto* cohorts = &s.CreateObject("ABTestManager").AddComponent<ABTestManager>();
    GameObject& adObject = s.CreateObject("AdManager");
    ad = &adObject.AddComponent<AdManager>();
    ad->asks.playerCohort = [cohorts] { return cohorts->GetPlayerCohort(); };
    ad->events = &events;
    // The watched answer reaches the fever and the screens as in a built scene.
    PlaySceneObjects objects;
    objects.uiManager = ui;
    objects.events = &events;
    objects.fever = fever;
    objects.named.emplace("AdManager", &adObject);
    ConnectPlaySceneEvents(objects);
  }
  // Loads the scene and runs its first frames (none: the values of the creation step).
  void Start(const std::string& cohort, int frames = 1) {
    // The cohort is read when the ad manager is created, so setting it after the load would be too
    // late.
    services.cohort = cohort;
    platform.scenes.LoadSceneNow("Test");
    for (int i = 0; i < frames; ++i) loop.RunFrame(kFrame);
  }
  [[nodiscard]] int Logged(const std::string& line) const {
    // Counts exact matches since the fixture was built. The log is not cleared between loads, so a
    // test that plays several scenes must compare with an earlier count.
    const auto& l = log.lines();
    return static_cast<int>(std::count(l.begin(), l.end(), line));
  }

  static constexpr float kFrame = 1.0f / 30.0f;
  testing::FakePublisherServices services;
  Log log;
  std::unique_ptr<KeyValueStore> store;
  Platform platform;
  GameLoop loop;
  UIManager* ui = nullptr;
  MainSceneManager* main = nullptr;
  FeverTimer* fever = nullptr;
  AdManager* ad = nullptr;
};

TEST_F(AdPacing, CountdownsAndArmingByCohortAndPlayer) {
  struct Case {
    const char* cohort;
    int atLeastOneKilled;
    // For both countdowns the plain field is the value running now, and the Reset field is the
    // value the manager reports as its starting one.
    float first, firstReset, between, betweenReset;
    bool armed, pastFirstCountdown;
  };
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
    // Removes whatever the previous case's scene saved; the flag must then be written before
    // Start, which reads it.
    store->DeleteAll();
    WriteKey(*store, save_keys::kAtLeastOneKilled, c.atLeastOneKilled);
    // With zero frames no time has passed, so the countdowns can be compared with their exact
    // starting values.
    Start(c.cohort, 0);
    const std::string what = std::string(c.cohort) + " / " + std::to_string(c.atLeastOneKilled);
    EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, c.first) << what;
    EXPECT_FLOAT_EQ(ad->GetInitialTimeSinceStartedGame(), c.firstReset) << what;
    EXPECT_FLOAT_EQ(ad->timeLeftSinceLastAd, c.between) << what;
    EXPECT_FLOAT_EQ(ad->GetInitialTimeSinceLastAd(), c.betweenReset) << what;
    EXPECT_EQ(ad->canCountDown, c.armed) << what;
    EXPECT_EQ(ad->GetAdAlreadyWatched(), c.pastFirstCountdown) << what;
    EXPECT_FALSE(ad->timerPaused) << what;
    platform.scenes.LoadSceneNow("Other");
  }
}

TEST_F(AdPacing, InterstitialAsksWithItsPlacementAndItsCompletionMovesToTheSecondCountdown) {
  Start("");
  ad->ShowInterstitialAd();
  ASSERT_EQ(services.interstitials, std::vector<std::string>{"Interstitial_Ad"});
  // The request is also expected to be one that ignores the services' own conditions.
  EXPECT_EQ(services.interstitialsIgnoringConditions, 1);
  EXPECT_FALSE(ad->GetAdAlreadyWatched()) << "not before the interstitial completes";
  services.CompleteInterstitials();
  EXPECT_TRUE(ad->GetAdAlreadyWatched());
  EXPECT_EQ(Logged("Interstitial successfully played."), 1);
}

TEST_F(AdPacing, InterstitialCompletingAfterTheSceneIsGoneIsHarmless) {
  Start("");
  ad->ShowInterstitialAd();
  // The request is still pending when its scene closes. The completion must then do nothing, which
  // the missing log line shows.
  platform.scenes.LoadSceneNow("Other");
  services.CompleteInterstitials();
  EXPECT_EQ(Logged("Interstitial successfully played."), 0);
}

TEST_F(AdPacing, WatchedDoubleUpBringsTheFeverButtonBackAndClosesThePopUp) {
  Start("");
  main->uiManager->FeverPopUp->SetActive(true);
  // Taken after Start's frame, so the 15 s are measured from the current values and not from the
  // cohort's starting ones.
  const float first = ad->timeSinceStartedGame;
  const float between = ad->timeLeftSinceLastAd;
  ad->OnDoubleUpFeverButtonClicked();
  ASSERT_EQ(services.placements, std::vector<std::string>{"DoubleUpFeverButtonRV"});
  EXPECT_FALSE(fever->feverButton->activeSelf()) << "nothing before the video ends";
  services.AnswerRewarded(true);
  EXPECT_TRUE(fever->feverButton->activeSelf());
  EXPECT_FALSE(ui->FeverPopUp->activeSelf());
  EXPECT_EQ(Logged("Ad watched"), 1);
  EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, first + 15.0f);
  EXPECT_FLOAT_EQ(ad->timeLeftSinceLastAd, between + 15.0f);
}

TEST_F(AdPacing, SkippedDoubleUpLeavesThePopUpAndTheTimers) {
  Start("");
  main->uiManager->FeverPopUp->SetActive(true);
  // The pop-up was opened by hand above, so its still being open at the end shows that a skipped
  // video does not close it.
  const float first = ad->timeSinceStartedGame;
  ad->OnDoubleUpFeverButtonClicked();
  services.AnswerRewarded(false);
  EXPECT_FALSE(fever->feverButton->activeSelf());
  EXPECT_TRUE(ui->FeverPopUp->activeSelf());
  EXPECT_EQ(Logged("Ad skipped or unavailable"), 1);
  EXPECT_EQ(Logged("Ad watched"), 0);
  EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, first);
}

TEST_F(AdPacing, DoubleUpAnsweredAfterTheSceneIsGoneIsHarmless) {
  Start("");
  ad->OnDoubleUpFeverButtonClicked();
  platform.scenes.LoadSceneNow("Other");
  services.AnswerRewarded(true);
  EXPECT_EQ(Logged("Ad watched"), 0);
}

// The pacing's cases, each played frame by frame at 30 frames a second: when the interstitials
// are asked for. A request comes on the frame after its countdown has gone below zero.
TEST_F(AdPacing, InterstitialRequestTimesByCohortAndGameEvents) {
  enum class Do { CloseShop, FeverStarts, FeverEnds, WatchVideo, WatchFreeUpgradeOfNoKind };
  struct Event {
    double at;
    Do what;
  };
  struct Case {
    const char* what;
    const char* cohort;
    int atLeastOneKilled;
    // The services complete each interstitial between the frames after its request.
    bool completes;
    // Must be sorted by time, because the loop walks the list with an index that does not go back.
    std::vector<Event> events;
    // Times in seconds, rounded to two decimals. A 90 s countdown reaches about zero after 2700
    // frames, is below it on frame 2701 and asks on frame 2702: 2702 / 30 = 90.07. Completed at
    // once, the next takes another 2702 frames: 5404 / 30 = 180.13. The list must not be empty,
    // since its last entry sets how long the case runs.
    std::vector<double> requests;
  };
  const Case cases[] = {
      {"default cohort, no events: every 90 s", "", 0, true, {}, {90.07, 180.13}},
      {"shop closed at 30 s: at once, then 90 s after it completed",
       "",
       0,
       true,
       {{30.0, Do::CloseShop}},
       {30.0, 120.1}},
      {"shop closed at 30 s, never completed: the first countdown goes on",
       "",
       0,
       false,
       {{30.0, Do::CloseShop}},
       {30.0, 90.07, 180.13}},
      {"60 s cohort, returning: on the second frame, then every 60 s",
       "AB14 All AB New - iOS",
       1,
       true,
       {},
       {0.07, 60.13, 120.2, 180.27}},
      {"60 s cohort, new player: every 60 s from the start",
       "AB14 All AB New - Android",
       0,
       true,
       {},
       {60.07, 120.13, 180.2}},
      {"a fever of 10 s stands both countdowns still",
       "",
       0,
       true,
       {{40.0, Do::FeverStarts}, {50.0, Do::FeverEnds}},
       {100.07, 190.13}},
      {"three watched videos: 45 s later",
       "",
       0,
       true,
       {{10.0, Do::WatchVideo}, {20.0, Do::WatchVideo}, {30.0, Do::WatchVideo}},
       {135.07}},
      {"a free-upgrade video of no known kind: only the log and the 15 s",
       "",
       0,
       true,
       {{10.0, Do::WatchFreeUpgradeOfNoKind}},
       {105.07}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->DeleteAll();
    WriteKey(*store, save_keys::kAtLeastOneKilled, c.atLeastOneKilled);
    // Both lists outlive the scene. Without this, the case that completes nothing would leave its
    // pending interstitials to be completed in the next case, and old requests would be counted
    // again.
    services.interstitials.clear();
    services.pendingInterstitials.clear();
    // The log keeps the lines of earlier cases, so the check at the end uses the difference.
    const auto watchedBefore = Logged("Ad watched");
    Start(c.cohort, 0);
    std::vector<double> requests;
    std::size_t next = 0;
    // Five more seconds let an unexpected extra request show up in the count.
    const double end = c.requests.back() + 5.0;
    while (platform.time.time < end) {
      // Plays every event that is due before the frame runs. The small tolerance covers a clock
      // summed from frames that stops just short of 30.0, which would otherwise delay the event by
      // a frame.
      for (; next < c.events.size() && c.events[next].at <= platform.time.time + 1e-6; ++next) {
        switch (c.events[next].what) {
          case Do::CloseShop:
            ad->ShowEarlyInterstitial();
            break;
          case Do::FeverStarts:
            // Sets the pause flag directly; no fever is run in this test.
            ad->timerPaused = true;
            break;
          case Do::FeverEnds:
            ad->timerPaused = false;
            break;
          case Do::WatchVideo:
            ad->OnDoubleUpFeverButtonClicked();
            // Answered within the same step, so no frame passes between the click and the 15 s
            // being added.
            services.AnswerRewarded(true);
            break;
          case Do::WatchFreeUpgradeOfNoKind:
            ad->categoryFreeUpgrade = "DoubleSpeedUp";
            ad->OnFreeUpgradeClicked();
            services.AnswerRewarded(true);
            break;
        }
      }
      // Requests made by the events themselves, then by the frame.
      auto record = [&] {
        // Stamps every request not yet noted with the current time. It is called on both sides of
        // the frame so that a request made by an event at 30.0 is noted as 30.0 and not as 30.03.
        while (requests.size() < services.interstitials.size()) {
          requests.push_back(platform.time.time);
        }
      };
      record();
      loop.RunFrame(kFrame);
      record();
      // Runs after the frame, which explains the 120.1 of the closed shop: asked at 30.0 before
      // the frame, completed at 30.03, then 90.07 more. A request made by the frame itself is
      // completed with no such extra frame.
      if (c.completes) services.CompleteInterstitials();
    }
    // The sizes must match before the loop below uses one index for both lists.
    ASSERT_EQ(requests.size(), c.requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      // The margin is wider than the rounding of the expected times but narrower than a frame of
      // 0.033 s, so a request one frame early or late fails.
      EXPECT_NEAR(requests[i], c.requests[i], 0.02) << "request " << i;
    }
    const int videos =
        static_cast<int>(std::count_if(c.events.begin(), c.events.end(), [](const Event& e) {
          return e.what == Do::WatchVideo || e.what == Do::WatchFreeUpgradeOfNoKind;
        }));
    // Both kinds of watched video should log one line each, including the one whose category is
    // unknown.
    EXPECT_EQ(Logged("Ad watched") - watchedBefore, videos);
    platform.scenes.LoadSceneNow("Other");
    // Event times and the end of a case count from zero. Left at about 185 s by the first case,
    // the clock would already be past the second case's end of 125.1 s and its loop would not run.
    platform.time.time = 0.0;
  }
}

}  // namespace
}  // namespace pitfolk

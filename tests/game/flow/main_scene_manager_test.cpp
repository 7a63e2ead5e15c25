// Start-up, restore, offline catch-up, counters, saving and the end of a game.
#include "flow_fixture.h"
#include "game/state/game_state.h"

#include <cmath>

#include "platform/haptics.h"

namespace pitfolk::test {
namespace {

using Flow = FlowTest;

TEST_F(Flow, EmptyStoreStartsAFreshGameBehindTheTutorialInMain) {
  MainSceneManager& m = Open("Main");
  // A fresh game starts with one human already counted and no currency, so later tests that credit
  // n to an empty store expect n + 1 humans but exactly n currency.
  EXPECT_EQ(m.state->numStickmanKilled, 1u);
  EXPECT_EQ(m.state->currency, 0u);
  EXPECT_EQ(m.state->stickmanKilledText->text, "1/7 Billion");
  EXPECT_EQ(m.state->currencyText->text, "0");
  EXPECT_EQ(m.state->numStickmanInstantiatedPerSecText->text, "0");
  EXPECT_TRUE(ui().GameUI->activeSelf());
  EXPECT_EQ(services.gameStarted, 1);
  EXPECT_EQ(platform->time.targetFrameRate, MainSceneManager::kTargetFrameRate);
  EXPECT_FALSE(m.state->hapticsActivated);
  // The first agents come 0.02 s after start-up: input is then blocked behind the tutorial.
  EXPECT_TRUE(m.gameHasStarted);
  // One frame is enough to pass the 0.02 s mark: the fixture runs 300 frames for ten seconds, so
  // each lasts about 0.033 s.
  RunFrames(1);
  EXPECT_FALSE(m.gameHasStarted);
  EXPECT_TRUE(ui().TutoUI->activeSelf());
}

TEST_F(Flow, MainCatsHasNoTutorialAndTheSevenBillionGoalItChecks) {
  WriteKey(*store, save_keys::kSceneName, "Main_Cats");
  MainSceneManager& m = Open("Main_Cats");
  EXPECT_EQ(m.state->stickmanKilledText->text, "1/7 Billion");
  // Two frames go well past the moment at which "Main" would have closed input behind its
  // tutorial, so the flag still being true here is a real result and not just the start-up value.
  RunFrames(2);
  // No tutorial to wait behind: the fresh game takes fingers at once.
  EXPECT_TRUE(m.gameHasStarted);
  EXPECT_FALSE(ui().TutoUI->activeSelf());
}

TEST_F(Flow, TutorialNextButtonUnblocksOnlyWhileTheTutorialIsShown) {
  MainSceneManager& m = Open("Main");
  RunFrames(1);
  m.OnNextButtonTutoClicked();
  EXPECT_FALSE(ui().TutoUI->activeSelf());
  EXPECT_TRUE(ui().handUI->activeSelf());
  EXPECT_TRUE(m.gameHasStarted);
  // The flag is lowered by hand because the first press has already raised it. With the tutorial
  // now hidden, a second press must leave it false, so a stray click cannot reopen input that
  // something else has closed.
  m.gameHasStarted = false;
  m.OnNextButtonTutoClicked();
  EXPECT_FALSE(m.gameHasStarted);
}

TEST_F(Flow, WorkedCatchUpCreditsBothCountersWithoutARecap) {
  // The arguments are humans, currency, production per second and seconds since the save. Of the
  // 480 s, the first 180 s credit 180 at the full rate and the other 300 s credit 30 at a tenth,
  // so 210 goes to both counters: 1000 becomes 1210 and 50 becomes 260.
  SaveProductionGame(1000, 50, 1, 480.0);
  MainSceneManager& m = Open();
  EXPECT_EQ(m.state->numStickmanKilled, 1210u);
  EXPECT_EQ(m.state->currency, 260u);
  EXPECT_EQ(m.state->stickmanKilledText->text, "1210/7 Billion");
  EXPECT_FALSE(ui().RecapUI->activeSelf());
  EXPECT_TRUE(LogHas("Time elapsed after reduction : 300 Maney gained : 30"));
}

TEST_F(Flow, RecapOpensFromNineHundredSecondsAway) {
  struct Case {
    double away;
    bool recap;
  };
  // 899 and 900 pin the recap's limit as inclusive. The 170 s case stays inside the 180 s
  // full-rate window, so no reduction applies.
  for (const Case& c : {Case{899.0, false}, Case{900.0, true}, Case{170.0, false}}) {
    SaveProductionGame(1000, 0, 2, c.away);
    MainSceneManager& m = Open();
    EXPECT_EQ(ui().RecapUI->activeSelf(), c.recap) << c.away;
    if (c.recap) {
      // 180 s at 2 per second, then a tenth of 720 s at 2 per second.
      EXPECT_EQ(m.stickmanCreated->text, "504");
    }
    // Everything is at the full rate here: 170 s at 2 per second is 340, which takes 1000 to 1340.
    // The log line carries the absence followed by the window.
    if (c.away == 170.0) {
      EXPECT_EQ(m.state->numStickmanKilled, 1340u);
      EXPECT_TRUE(LogHas("Time elapsed : 170 180"));
    }
  }
}

TEST_F(Flow, CooldownsShrinkByTheTimeAway) {
  struct Case {
    double away;
    float left;
  };
  // A stored cooldown of 100 s loses the absence and stops at zero: 60 s away leaves 40, while 100
  // s and 120 s both leave 0 and not a negative rest. The production rate is 0, so nothing else
  // changes with the absence.
  for (const Case& c : {Case{60.0, 40.0f}, Case{100.0, 0.0f}, Case{120.0, 0.0f}}) {
    SaveProductionGame(1000, 0, 0, c.away);
    WriteKey(*store, save_keys::kSizeBoostCooldown, 100.0f);
    WriteKey(*store, save_keys::kMoveHoleCooldown, 100.0f);
    Open();
    EXPECT_NEAR(sizeBoost().GetSizeBoostRemainingCooldown(), c.left, 0.05f) << c.away;
    EXPECT_NEAR(movingHole().moveHoleRemainingCooldown, c.left, 0.05f) << c.away;
  }
}

TEST_F(Flow, FirstFiveHundredPhaseGetsNoCatchUp) {
  // With 120 humans the save is still below the 500 mark. Without that rule, 5000 s at 5 per
  // second would credit 900 for the window and 2410 for the rest. Tests that need a catch-up
  // therefore save 1000 humans or more.
  SaveProductionGame(120, 7, 5, 5000.0);
  MainSceneManager& m = Open();
  EXPECT_EQ(m.state->numStickmanKilled, 120u);
  EXPECT_EQ(m.state->currency, 7u);
  RunFrames(1);
  // Not a fresh game: input stays open and no tutorial.
  EXPECT_TRUE(m.gameHasStarted);
  EXPECT_FALSE(ui().TutoUI->activeSelf());
}

TEST_F(Flow, ObjectiveMarksOfCompletedObjectivesAreShownAndADamagedCountIsClamped) {
  WriteKey(*store, save_keys::kNumObjectivesCompleted, 2);
  MainSceneManager& m = Open();
  EXPECT_TRUE(m.listObjectivesAchieved[0]->activeSelf());
  EXPECT_TRUE(m.listObjectivesAchieved[1]->activeSelf());
  EXPECT_FALSE(m.listObjectivesAchieved[2]->activeSelf());
  // A count larger than the list must light the marks that exist instead of indexing past them.
  // The scene is opened again because the marks are set from the store at start-up.
  WriteKey(*store, save_keys::kNumObjectivesCompleted, 99);
  MainSceneManager& again = Open();
  EXPECT_TRUE(again.listObjectivesAchieved[2]->activeSelf());
}

TEST_F(Flow, CountersAreSavedEveryTenSecondsWithTheirTime) {
  MainSceneManager& m = Open();
  // UpdateUI adds its argument to both counters, so the fresh game's 1 and 0 become 42 humans and
  // 41 currency.
  m.state->UpdateUI(41);
  RunSeconds(9.8);
  // The key must be absent at 9.8 s, which proves that the values read at 10.1 s come from the
  // periodic save and not from start-up or from the credit itself.
  EXPECT_FALSE(store->Find(save_keys::kModuloStickmanKilled.name).has_value());
  RunSeconds(0.3);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), 42u);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), 41u);
  const auto saved = DateTimeText::Parse(ReadKey(*store, save_keys::kLastSavedTimeAndDate));
  ASSERT_TRUE(saved.has_value());
  EXPECT_NEAR(static_cast<double>(*saved), kStartTime + 10.0, 1.0);
  m.state->UpdateUI(8);
  // This reaches 20.1 s, just past the second save, so the timer is shown to repeat: 42 + 8 = 50.
  RunSeconds(10.0);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), 50u);
}

TEST_F(Flow, HudCountsFollowTheDisplayRule) {
  MainSceneManager& m = Open();
  struct Case {
    uint64_t count;
    const char* people;
    const char* currency;
  };
  // The human label keeps plain digits up to 99999, while the currency label shortens from 10000.
  // Decimals are cut, not rounded: 99999 reads 99.99K and 123456 reads 123.45K, so a label does
  // not show more than the player has.
  const Case cases[] = {
      {9999, "9999/7 Billion", "9999"},         {10000, "10000/7 Billion", "10.00K"},
      {99999, "99999/7 Billion", "99.99K"},     {100000, "100.00K/7 Billion", "100.00K"},
      {123456, "123.45K/7 Billion", "123.45K"},
  };
  for (const Case& c : cases) {
    // Both counters go back to zero first, so the credit below lands exactly on the count under
    // test; the human counter would otherwise carry the fresh game's 1 or the previous case's
    // total.
    m.state->numStickmanKilled = 0;
    m.state->currency = 0;
    m.state->UpdateUI(c.count);
    EXPECT_EQ(m.state->stickmanKilledText->text, c.people);
    EXPECT_EQ(m.state->currencyText->text, c.currency);
  }
  LargeNumber scratch;
  TextLabel recap;
  // The recap has its own format, with plain digits up to 99999 and then one decimal where the HUD
  // shows two.
  GameState::ConvertToLargeNumberPeopleRecap(99999, &recap, scratch);
  EXPECT_EQ(recap.text, "99999");
  GameState::ConvertToLargeNumberPeopleRecap(100000, &recap, scratch);
  EXPECT_EQ(recap.text, "100.0K");
}

TEST_F(Flow, AfterTheWinTheHumanLabelStopsAboveTheThreshold) {
  MainSceneManager& m = Open();
  m.state->UpdateUI(199999);
  // The key is written while the game runs, so the next credit has to read it from the store. The
  // label then stays at its 200000 text while the number behind it goes on to 300000.
  WriteKey(*store, save_keys::kAlreadyDone, 1);
  const std::string frozen = m.state->stickmanKilledText->text;
  m.state->UpdateUI(100000);
  EXPECT_EQ(m.state->stickmanKilledText->text, frozen);
  EXPECT_EQ(m.state->numStickmanKilledLN.LargeNumberToString(), "300000");
  // The freeze depends on the count as well as on the key: a small count is shown again even
  // though the key is still set.
  m.state->numStickmanKilled = 0;
  m.state->UpdateUI(500);
  EXPECT_EQ(m.state->stickmanKilledText->text, "500/7 Billion");
}

TEST_F(Flow, ANegativeHalfOfAStoredCountReadsAsItsDefaultWithALine) {
  struct Case {
    const IntKey& key;
    uint64_t humans;
    uint64_t currency;
  };
  // A count is stored as two integers, and 500 and 40 are small enough to sit wholly in the first.
  // Damaging that half gives the default, 1 human or 0 currency, while damaging the other half
  // leaves the stored value intact.
  const Case cases[] = {
      {save_keys::kModuloStickmanKilled, 1, 40},
      {save_keys::kNbOfIntStickmanKilled, 500, 40},
      {save_keys::kModuloCurrency, 500, 0},
      {save_keys::kNbOfIntCurrency, 500, 40},
  };
  for (const Case& c : cases) {
    // Wiping and saving both counts again leaves just one damaged half per case. Taken as
    // unsigned, -5 would become an enormous count, which is why the human check speaks of an
    // instant win.
    store->DeleteAll();
    SplitCount::Save(*store, save_keys::kHumanCount, 500);
    SplitCount::Save(*store, save_keys::kCurrency, 40);
    WriteKey(*store, c.key, -5);
    MainSceneManager& m = Open();
    EXPECT_EQ(m.state->numStickmanKilled, c.humans) << c.key.name << ": no instant win";
    EXPECT_EQ(m.state->currency, c.currency) << c.key.name;
    EXPECT_TRUE(LogHas(std::string("Stored ") + c.key.name + " is -5, below zero")) << c.key.name;
  }
}

TEST_F(Flow, CreditsNeverWrapAround) {
  MainSceneManager& m = Open();
  m.state->numStickmanKilled = std::numeric_limits<uint64_t>::max() - 1;
  // Only one more fits below the maximum, so a credit of 10 has to stop there; plain unsigned
  // addition would wrap round to 8.
  m.state->UpdateUI(10);
  EXPECT_EQ(m.state->numStickmanKilled, std::numeric_limits<uint64_t>::max());
}

// Mended: a focus loss or a quit used to lose the production since the last periodic save.
TEST_F(Flow, FocusLossAndQuitKeepEveryCreditedHuman) {
  MainSceneManager& m = Open();
  // Twelve seconds puts the periodic save at 10 s behind the credit that follows, so 78 humans can
  // reach the store only through the save made on quitting.
  RunSeconds(12.0);
  m.state->UpdateUI(77);
  loop->Quit();
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), 78u);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), 77u);

  NewPlatform();
  MainSceneManager& back = Open();
  EXPECT_EQ(back.state->numStickmanKilled, 78u);
  back.state->UpdateUI(5);
  // The focus change is queued and takes effect when the next frame runs, so the store must not be
  // read before that frame.
  loop->QueueFocus(false);
  RunFrames(1);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), 83u);
}

TEST_F(Flow, FocusLossSavesTimeAgentsAndCooldownsAndReturnCreditsTheAbsence) {
  SaveProductionGame(1000, 0, 1, 0.0);
  MainSceneManager& m = Open();
  m.state->UpdateUI(20);
  movingHole().moveHoleRemainingCooldown = 50.0f;
  loop->QueueFocus(false);
  RunFrames(1);
  EXPECT_TRUE(m.GetHasPausedTheGame());
  EXPECT_EQ(ReadKey(*store, save_keys::kNumStickmanOnScreen), 0);
  // An exact 50 means the save happens before this frame takes any time off the cooldown.
  EXPECT_FLOAT_EQ(ReadKey(*store, save_keys::kMoveHoleCooldown), 50.0f);
  EXPECT_TRUE(DateTimeText::Parse(ReadKey(*store, save_keys::kLastSavedTimeAndDate)).has_value());

  // Away for a minute: nothing runs, the clock moves on.
  platform->clock.Shift(60.0);
  // The return credits the running controller without loading the scene again. 60 s at 1 per
  // second lies inside the full-rate window, so 1020 becomes 1080, and the 50 s cooldown runs out.
  loop->QueueFocus(true);
  RunFrames(1);
  EXPECT_FALSE(m.GetHasPausedTheGame());
  EXPECT_NEAR(static_cast<double>(m.state->numStickmanKilled), 1020.0 + 60.0, 1.0);
  EXPECT_FLOAT_EQ(movingHole().moveHoleRemainingCooldown, 0.0f);
}

// Mended: after a crash, the catch-up counted from the last focus loss, crediting again time
// already played. The periodic save now writes its time with the counts.
TEST_F(Flow, CatchUpAfterACrashCountsFromTheLastPeriodicSave) {
  SaveProductionGame(1000, 0, 10, 0.0);
  MainSceneManager& m = Open();
  RunSeconds(25.0);      // saves at 10 s and 20 s
  m.state->UpdateUI(3);  // lost with the crash: after the last save
  // The difference of exactly 3 also shows that nothing else was credited between the save at 20 s
  // and the crash at 25 s.
  const uint64_t savedCount = SplitCount::Load(*store, save_keys::kHumanCount);
  EXPECT_EQ(savedCount, m.state->numStickmanKilled - 3);

  // The process dies (no focus loss, no quit) and the game is opened 30 s later.
  NewPlatform(30.0);
  MainSceneManager& back = Open();
  // From the save at 20 s to now (25 + 30 s): 35 s at 10 per second, not 55 s.
  EXPECT_NEAR(static_cast<double>(back.state->numStickmanKilled),
              static_cast<double>(savedCount) + 350.0, 10.0);
}

// Mended: a clock set back would credit a negative amount; now nothing, and cooldowns stay.
TEST_F(Flow, ClockSetBackCreditsNothingAndKeepsTheCooldowns) {
  // A negative absence stamps the save 60 s ahead of the clock. Used as it stands, it would take
  // 300 from the counters and lengthen the cooldowns to 160 s and 100 s.
  SaveProductionGame(1000, 10, 5, -60.0);
  WriteKey(*store, save_keys::kSizeBoostCooldown, 100.0f);
  WriteKey(*store, save_keys::kMoveHoleCooldown, 40.0f);
  MainSceneManager& m = Open();
  EXPECT_EQ(m.state->numStickmanKilled, 1000u);
  EXPECT_EQ(m.state->currency, 10u);
  EXPECT_FLOAT_EQ(m.timeInSeconds, 0.0f);
  // Neither a free size boost nor the scene's default for the hole: the stored ones, unreduced.
  EXPECT_NEAR(sizeBoost().GetSizeBoostRemainingCooldown(), 100.0f, 0.05f);
  EXPECT_NEAR(movingHole().moveHoleRemainingCooldown, 40.0f, 0.05f);
  EXPECT_FALSE(ui().RecapUI->activeSelf());
  EXPECT_TRUE(LogHas("s behind the last save: no offline production credited"));
}

TEST_F(Flow, AbsentOrUnreadableSaveTimeGivesNoCatchUpAndOneLine) {
  for (const char* text : {"", "yesterday", "2026-12-22T10:00:00Z"}) {
    SaveProductionGame(1000, 0, 5, 0.0);
    WriteKey(*store, save_keys::kLastSavedTimeAndDate, text);
    WriteKey(*store, save_keys::kSizeBoostCooldown, 100.0f);
    // The log keeps growing across the cases, so only lines added after this point count towards
    // the single expected message.
    const std::size_t before = log.lines().size();
    MainSceneManager& m = Open();
    EXPECT_EQ(m.state->numStickmanKilled, 1000u) << text;
    EXPECT_NEAR(sizeBoost().GetSizeBoostRemainingCooldown(), 100.0f, 0.05f) << text;
    std::size_t lines = 0;
    for (std::size_t i = before; i < log.lines().size(); ++i) {
      if (log.lines()[i].find("no offline production credited") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1u) << text;
  }
}

// Mended: a focus loss before the controller's first frame saved counts it had not restored.
TEST_F(Flow, FocusLossBeforeStartUpLeavesTheSaveAlone) {
  SaveProductionGame(5000, 900, 1, 0.0);
  WriteKey(*store, save_keys::kSizeBoostCooldown, 100.0f);
  // The scene is loaded directly, without the fixture's Open, so that the focus loss arrives in
  // the controller's very first frame, before it has restored anything. A save made then would
  // overwrite 5000 and 900.
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  loop->QueueFocus(false);
  RunFrames(1);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), 5000u);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), 900u);
  EXPECT_FLOAT_EQ(ReadKey(*store, save_keys::kSizeBoostCooldown), 100.0f);
}

TEST_F(Flow, SuccessShowsTheSummaryAndReportsTheEndEachTime) {
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Preload"));
  RunFrames(1);
  services.FinishInit();
  RunFrames(1);
  ASSERT_EQ(platform->scenes.activeSceneName(), "Main");
  platform->input.KeyDown(Key::Space);
  RunFrames(1);
  EXPECT_TRUE(ui().SuccesUI->activeSelf());
  EXPECT_TRUE(msm().isVictory);
  // A second success while the summary is already open must still be reported, which brings the
  // number of finished games to 2.
  platform->input.KeyDown(Key::Space);
  RunFrames(1);
  EXPECT_EQ(services.gameFinished, 2);
  EXPECT_TRUE(services.lastLevelComplete);
  // Haptics are off after start-up; the success preset only plays once they are on.
  EXPECT_EQ(platform->haptics.successCount, 0);
  msm().state->hapticsActivated = true;
  msm().OnSuccess();
  EXPECT_EQ(platform->haptics.successCount, 1);
}

TEST_F(Flow, EndOfGameWipeKeepsFourKeysAndOpensTheOtherScene) {
  SaveProductionGame(7000000001ull, 123456, 100, 0.0);
  WriteKey(*store, save_keys::kCouplesOwned, 3);
  MainSceneManager& m = Open("Main");
  m.OnSuccess();
  // Closed in the frame before the periodic save is due: that save must not bring the old
  // game back into the wiped store.
  RunFrames(299);
  m.OnCloseButtonFinalSummaryClicked();
  RunFrames(1);
  // The exact size matters as much as the four values: one key written back by the periodic save
  // due in this frame, or a leftover such as the couples owned, would make it larger.
  ASSERT_EQ(store->Entries().size(), 4u);
  EXPECT_EQ(ReadKey(*store, save_keys::kSceneName), "Main_Cats");
  EXPECT_EQ(ReadKey(*store, save_keys::kFirstTimeButtonSizeBoost), 1);
  EXPECT_EQ(ReadKey(*store, save_keys::kFirstTimeButtonMoveHole), 1);
  EXPECT_EQ(ReadKey(*store, save_keys::kFirstFleeingStickmanSpawned), 1);
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main_Cats");
  RunFrames(1);
  // The scene change replaces the controller, so it is looked up again through msm(); the
  // reference m belongs to the scene that has gone.
  EXPECT_EQ(msm().state->numStickmanKilled, 1u);
  EXPECT_EQ(msm().state->stickmanKilledText->text, "1/7 Billion");

  // Closing from "Main_Cats" leads back to "Main". The store was wiped again, so "Main" opens as a
  // fresh game with its tutorial.
  msm().OnCloseButtonFinalSummaryClicked();
  RunFrames(3);
  EXPECT_EQ(ReadKey(*store, save_keys::kSceneName), "Main");
  EXPECT_EQ(platform->scenes.activeSceneName(), "Main");
  EXPECT_TRUE(ui().TutoUI->activeSelf());
}

TEST_F(Flow, ShopButtonTogglesTheShopAndSettlesTheButton) {
  MainSceneManager& m = Open();
  // The button starts enlarged, as if caught in the middle of an animation; a press must bring it
  // back to scale 1 within 0.2 s.
  m.shopButton->transform().SetLocalScale(glm::vec3(1.3f));
  m.OnShopButtonClicked();
  EXPECT_TRUE(ui().ShopUI->activeSelf());
  RunSeconds(0.2);
  EXPECT_NEAR(m.shopButton->transform().localScale().x, 1.0f, 1e-4f);
  m.OnShopButtonClicked();
  EXPECT_FALSE(ui().ShopUI->activeSelf());
}

TEST_F(Flow, SettingsAndConsentButtonsReachThePublisherServices) {
  MainSceneManager& m = Open();
  m.OnSettingsButtonClicked();
  m.OnGDPRComplianceClicked();
  EXPECT_EQ(services.crossPromoHidden, 1);
  EXPECT_EQ(services.consentOpened, 1);
}

}  // namespace
}  // namespace pitfolk::test

// The objectives in the shipped scene: the next-step label, completions while playing and before
// the player touches anything, several thresholds at once, the last one, objectives passed while
// away, and the pending fever across a restart.
#include <cstdint>
#include <limits>

#include "game/boosts/boosts_fixture.h"
#include "game/population/game_controller.h"
#include "game/state/game_state.h"

namespace pitfolk::test {
namespace {

// Checks how the game tracks its next population threshold. The two text tests call static
// formatters with no scene. The others open the scene at a stored population, raise it with
// UpdateUI, run frames so that the objective check takes place, then compare UI state,
// TargetManager's fields and the saved keys. The playing flag has to be set before the frame that
// completes an objective, because it decides whether the player sees the completion.
// TargetManager's fever fields are static and outlive a scene load, so tests that open the scene
// again reset them by hand.
TEST(ObjectiveText, PlainUpTo9999ThenTheShortFormWithOneDecimal) {
  struct Case {
    uint64_t objective;
    const char* text;
  };
  // 9999 and 10000 sit on either side of the switch to the short form. The decimal stays even when
  // it is zero, so 7000000000 reads 7.0B, not 7B.
  const Case cases[] = {
      {1500, "Next Step: 1500"},    {9999, "Next Step: 9999"},       {10000, "Next Step: 10.0K"},
      {2500000, "Next Step: 2.5M"}, {7000000000, "Next Step: 7.0B"},
  };
  for (const Case& c : cases) {
    LargeNumber scratch;
    TextLabel label;
    TargetManager::ConvertToLargeNumberObjective(c.objective, &label, scratch);
    EXPECT_EQ(label.text, c.text) << c.objective;
  }
}

TEST(ObjectiveText, ThousandsSeparatorsAsTheWholeNumberFormat) {
  struct Case {
    uint64_t number;
    const char* text;
  };
  // 999 and 1500 straddle the first separator. The largest uint64_t has 20 digits, so its leading
  // group has two digits and six separators follow.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1500, "1,500"},
      {100000, "100,000"},
      {1000000, "1,000,000"},
      {std::numeric_limits<uint64_t>::max(), "18,446,744,073,709,551,615"},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetManager::GroupedDigits(c.number), c.text);
}

class Objectives : public BoostsTest {
 protected:
  int StoredCount() { return StoredInt(save_keys::kNumObjectivesCompleted); }
  // Thresholds go up to 7000000000, more than 32 bits hold, so this value is read back through
  // SplitCount instead of StoredInt.
  uint64_t StoredObjective() { return SplitCount::Load(*store, save_keys::kObjective); }
  // Markers count from zero in threshold order: 0 belongs to 1500 and 11 to 7000000000.
  bool Marker(int i) {
    return msm().listObjectivesAchieved[static_cast<std::size_t>(i)]->activeSelf();
  }
};

TEST_F(Objectives, TheLabelNamesTheFirstThresholdAboveThePopulation) {
  struct Case {
    uint64_t population;
    uint64_t objective;
    const char* text;
  };
  // A threshold equal to the population counts as passed: 1499 still aims at 1500, while 1500
  // already aims at 5000.
  const Case cases[] = {
      {1499, 1500, "Next Step: 1500"},
      {1500, 5000, "Next Step: 5000"},
      {6000, 20000, "Next Step: 20.0K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.population);
    OpenWithPopulation(c.population, std::nullopt);
    EXPECT_EQ(targets().actualObjective, c.objective);
    EXPECT_EQ(Text("objectiveText"), c.text);
    EXPECT_TRUE(Shown("objectiveText"));
  }
}

TEST_F(Objectives, AFreshGameAimsAtTheFirstObjective) {
  Open();
  EXPECT_EQ(msm().state->numStickmanKilled, 1u);
  EXPECT_EQ(Text("objectiveText"), "Next Step: 1500");
  EXPECT_FALSE(Shown("feverButton"));
  EXPECT_FALSE(TargetManager::isFeverAvailable);
}

TEST_F(Objectives, EveryObjectivePassedBeforeTheStartKeepsTheEditorTextHidden) {
  // This population equals the last threshold, so no next step exists to write into the label. Its
  // text and its visibility are checked apart, because the scene's own text is still there and
  // hiding is what keeps it off the screen.
  OpenWithPopulation(7000000000ull, std::nullopt);
  EXPECT_EQ(Text("objectiveText"), "Every objective reached!");
  EXPECT_FALSE(Shown("objectiveText"));
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(Marker(i)) << i;
}

TEST_F(Objectives, ACompletionWhilePlayingShowsTheScreenTheFeverButtonAndAnInterstitial) {
  MainSceneManager& m = OpenWithPopulation(1400, std::nullopt);
  TargetManager::playing = true;
  // Off beforehand, so finding it on after the frame shows that the completion started the
  // countdown.
  ASSERT_FALSE(ads().canCountDown);
  // 1400 + 100 lands exactly on 1500, the first threshold.
  m.state->UpdateUI(100);
  Frames(1);
  EXPECT_TRUE(Shown("ObjectiveAchievedUI"));
  EXPECT_TRUE(Shown("feverButton"));
  EXPECT_EQ(Text("humansCreated"), "1,500");
  EXPECT_EQ(Text("objectiveCompletedPlaying"), "A small village");
  EXPECT_EQ(Text("objectiveText"), "Next Step: 5000");
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_EQ(StoredObjective(), 5000u);
  EXPECT_TRUE(Marker(0));
  EXPECT_FALSE(Marker(1));
  // The completion's fever waits as a pending one, so leaving the game does not lose it.
  EXPECT_TRUE(TargetManager::isFeverAvailable);
  EXPECT_TRUE(ads().canCountDown);
  Frames(2);
  EXPECT_EQ(Logged("Interstitial successfully played."), 1);

  ASSERT_TRUE(Press("ObjectiveAchievedCloseButton"));
  ASSERT_TRUE(Press("feverButton"));
  EXPECT_TRUE(fever().isFeverActivated);
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 10.0f);
}

TEST_F(Objectives, ACompletionBeforeTheFirstTouchIsCountedButNotCelebrated) {
  MainSceneManager& m = OpenWithPopulation(1400, std::nullopt);
  // The same step to 1500 as in the test above, but with playing still false: the count, the saved
  // objective and the marker advance, while the screen, the button and the ad countdown stay off.
  m.state->UpdateUI(100);
  Frames(1);
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_EQ(StoredObjective(), 5000u);
  EXPECT_TRUE(Marker(0));
  EXPECT_FALSE(Shown("ObjectiveAchievedUI"));
  EXPECT_FALSE(Shown("feverButton"));
  EXPECT_FALSE(ads().canCountDown);
}

TEST_F(Objectives, ThePlayersFirstTouchOfAnAgentMarksPlaying) {
  OpenWithPopulation(1400, std::nullopt, 150);
  // Shows that opening the scene does not set the flag by itself, so the hold below must be what
  // sets it.
  ASSERT_FALSE(TargetManager::playing);
  auto* controller = platform->scenes.FindFirstComponent<GameController>();
  std::string error;
  ASSERT_TRUE(controller->HoldAgent(0.2f, error)) << error;
  Frames(10);
  EXPECT_TRUE(TargetManager::playing);
}

TEST_F(Objectives, AJumpPastSeveralThresholdsCompletesOnePerFrame) {
  MainSceneManager& m = OpenWithPopulation(1400, std::nullopt);
  // 1400 + 18600 = 20000, which reaches 1500, 5000 and 20000 in one call.
  m.state->UpdateUI(20000 - 1400);
  // The objective aimed at after each frame: completing 1500 moves on to 5000, and so on to
  // 100000, which this population does not reach.
  const uint64_t next[] = {5000, 20000, 100000};
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1);
    EXPECT_EQ(targets().actualObjective, next[frame]) << frame;
    EXPECT_EQ(StoredCount(), frame + 1);
  }
  // Further frames must change nothing, since 20000 is below the next threshold.
  Frames(3);
  EXPECT_EQ(StoredCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Marker(i)) << i;
  EXPECT_FALSE(Marker(3));
}

TEST_F(Objectives, TheLastObjectiveHidesTheLabelAndIsNotCounted) {
  MainSceneManager& m = OpenWithPopulation(3000000000ull, std::nullopt);
  // Eleven of the twelve are done at 3000000000. The count stays at 11 after the last one too, so
  // marker 11 is the sign that it was reached.
  ASSERT_EQ(StoredCount(), 11);
  ASSERT_EQ(targets().actualObjective, 7000000000ull);
  // Set so that the missing screen below is due to the last objective and not to a player who has
  // yet to touch anything.
  TargetManager::playing = true;
  m.state->UpdateUI(4000000000ull);
  Frames(1);
  EXPECT_FALSE(Shown("objectiveText"));
  EXPECT_EQ(StoredCount(), 11);
  EXPECT_TRUE(Marker(11));
  EXPECT_FALSE(Shown("ObjectiveAchievedUI"));
}

// Objectives passed while the game was closed: the stored count against the count reached.
TEST_F(Objectives, TheRecapListsTheLastTwoObjectivesPassedWhileAwayAndGivesOneFever) {
  struct Case {
    int stored;
    uint64_t population;
    bool firstRow, secondRow;
    const char* firstThreshold;
    const char* firstCaption;
    const char* secondThreshold;
    const char* secondCaption;
  };
  // 500000 reaches five thresholds. With 3 stored, two are new and fill both rows; with 1 stored,
  // four are new but just the last two are listed. A stored 5 leaves nothing new, and neither does
  // 7, which exceeds the count reached.
  const Case cases[] = {
      {4, 500000, true, false, "500,000", "A great city", "", ""},
      {3, 500000, true, true, "100,000", "A city", "500,000", "A great city"},
      {1, 500000, true, true, "100,000", "A city", "500,000", "A great city"},
      {0, 1500, true, false, "1,500", "A small village", "", ""},
      {5, 500000, false, false, "", "", "", ""},
      {7, 500000, false, false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The store and the static fever fields would otherwise carry the previous row's result into
    // this start.
    store->DeleteAll();
    TargetManager::isFeverAvailable = false;
    TargetManager::numFeverToGive = 0;
    OpenWithPopulation(c.population, std::nullopt, 0, c.stored);
    const bool newOnes = c.firstRow;
    EXPECT_EQ(Named("firstObjectiveUI").activeSelf(), c.firstRow);
    EXPECT_EQ(Named("secondObjectiveUI").activeSelf(), c.secondRow);
    EXPECT_EQ(Text("humansCreatedRecapUI1"), c.firstThreshold);
    EXPECT_EQ(Text("firstObjectiveUIText"), c.firstCaption);
    EXPECT_EQ(Text("humansCreatedRecapUI2"), c.secondThreshold);
    EXPECT_EQ(Text("secondObjectiveUIText"), c.secondCaption);
    EXPECT_EQ(TargetManager::isFeverAvailable, newOnes);
    EXPECT_EQ(Shown("feverButton"), newOnes);
    const int reached = ObjectivesUpTo(c.population);
    // A stored count above the one reached is kept, so 7 is not lowered to 5.
    EXPECT_EQ(StoredCount(), newOnes ? reached : c.stored);
    if (newOnes) {
      // The number counts all new objectives, for example 5 - 1 = 4, although the pending fever is
      // a single flag.
      EXPECT_EQ(TargetManager::numFeverToGive, reached - c.stored);
      EXPECT_EQ(StoredObjective(), targets().actualObjective);
    } else {
      // Nothing saved: the objective keys are not even written.
      EXPECT_FALSE(store->Find(save_keys::kNbOfIntObjective.name).has_value());
    }
    // Markers follow the population, not the stored count, so they light in the rows with nothing
    // new as well.
    for (int i = 0; i < reached; ++i) EXPECT_TRUE(Marker(i)) << i;
  }
}

TEST_F(Objectives, APendingFeverIsSavedOnQuitAndOffersTheButtonAtTheNextStart) {
  // With none stored and 1500 passed, the recap at the start gives the pending fever.
  OpenWithPopulation(2000, std::nullopt, 0, 0);
  ASSERT_TRUE(TargetManager::isFeverAvailable);
  loop->Quit();
  Frames(1);
  EXPECT_EQ(StoredInt(save_keys::kFeverAvailable), 1);

  // A new process: the stored flag brings the button back.
  TargetManager::isFeverAvailable = false;
  // The store is kept across this load and its count already includes 1500, so no new objective
  // can bring the fever back; it has to come from the saved flag.
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  Frames(2);
  EXPECT_TRUE(TargetManager::isFeverAvailable);
  EXPECT_TRUE(Shown("feverButton"));
  ASSERT_TRUE(Press("feverButton"));
  EXPECT_FALSE(TargetManager::isFeverAvailable);
  // Losing focus saves the state, so the used fever must now be stored as 0.
  loop->QueueFocus(false);
  Frames(1);
  EXPECT_EQ(StoredInt(save_keys::kFeverAvailable), 0);
}

TEST_F(Objectives, AFeverWonByACompletionIsPendingAndSurvivesTheGameGoingToTheBackground) {
  MainSceneManager& m = OpenWithPopulation(1400, std::nullopt);
  TargetManager::playing = true;
  m.state->UpdateUI(100);
  Frames(1);
  ASSERT_TRUE(Shown("feverButton"));
  EXPECT_TRUE(TargetManager::isFeverAvailable);
  loop->QueueFocus(false);
  Frames(1);
  EXPECT_EQ(StoredInt(save_keys::kFeverAvailable), 1);
  ASSERT_TRUE(Press("feverButton"));
  EXPECT_FALSE(TargetManager::isFeverAvailable);
}

TEST_F(Objectives, HandEditedCompletedCountsAtTheEndsOfTheRangeDoNotOverflow) {
  // Far below zero: counted as none done, one fever for the one passed.
  WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
  SplitCount::Save(*store, save_keys::kHumanCount, 2000);
  // One objective is reached, and 1 minus this minimum would be 2147483649, beyond int32_t.
  // Treating the negative count as zero gives 1.
  WriteKey(*store, save_keys::kNumObjectivesCompleted, std::numeric_limits<int32_t>::min());
  Open(std::nullopt);
  EXPECT_EQ(TargetManager::numFeverToGive, 1);
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_TRUE(TargetManager::isFeverAvailable);

  // At the top: a completion leaves it there.
  TargetManager::isFeverAvailable = false;
  MainSceneManager& m =
      OpenWithPopulation(1400, std::nullopt, 0, std::numeric_limits<int32_t>::max());
  TargetManager::playing = true;
  // Reaching 1500 would add one to a count already at 2147483647, so the count has to stay put
  // instead of wrapping.
  m.state->UpdateUI(100);
  Frames(1);
  EXPECT_EQ(StoredCount(), std::numeric_limits<int32_t>::max());
}

TEST_F(Objectives, FocusLossSavesTheObjectiveAimedAt) {
  OpenWithPopulation(6000, std::nullopt);
  // Emptied after the start, so the value read below can come from nothing but the save on focus
  // loss.
  store->DeleteAll();
  loop->QueueFocus(false);
  Frames(1);
  EXPECT_EQ(StoredObjective(), 20000u);
}

TEST_F(Objectives, AnObjectiveReachedDuringAFeverLeavesNoExtraFever) {
  MainSceneManager& m = OpenWithPopulation(1400, std::nullopt);
  TargetManager::playing = true;
  // Set by hand to offer a fever before any objective is completed; the next frame shows its
  // button.
  TargetManager::isFeverAvailable = true;
  Frames(1);
  ASSERT_TRUE(Press("feverButton"));
  // Reaches 1500 while the fever runs, so the screen appears but no second fever may be kept.
  m.state->UpdateUI(100);
  Frames(1);
  EXPECT_TRUE(Shown("ObjectiveAchievedUI"));
  Seconds(10.5);
  EXPECT_FALSE(fever().isFeverActivated);
  EXPECT_FALSE(Shown("feverButton"));
  // Catches a button that would come back a few frames after the fever ends.
  Frames(3);
  EXPECT_FALSE(Shown("feverButton"));
}

}  // namespace
}  // namespace pitfolk::test

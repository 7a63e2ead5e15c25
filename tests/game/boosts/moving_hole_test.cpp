// The moving hole in the shipped scene: offered by cohort once the first objective is reached,
// put out and steered with the finger, its 15 s run, the earnings and the tenfold video, the
// cooldown and its video skip, the ad countdowns it pushes back, and its first-time flag.
#include <limits>

#include "boosts_fixture.h"
#include "game/boosts/moving_hole.h"
#include "game/state/game_state.h"
#include "platform/camera.h"
#include "platform/input/finger_input.h"
#include "platform/physics/collider.h"

namespace pitfolk::test {
namespace {

TEST(MovingHoleEarnings, SwallowedTimesOneAndATenthPerHumanPerSecondPlusOne) {
  struct Case {
    int32_t swallowed;
    int32_t perSecond;
    int32_t earned;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const Case cases[] = {
      {20, 9, 40},     {0, 9, 0},   {10, 0, 11},        {7, 4, 10},
      {100, 99, 1100}, {1, -50, 0}, {kMax, kMax, kMax}, {3, 1000000, 300003},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MovingHole::Earnings(c.swallowed, c.perSecond), c.earned)
        << c.swallowed << " at " << c.perSecond;
  }
}

class MovingHoleTest : public BoostsTest {
 protected:
  // A returning player past the first objective with the hole ready (no cooldown).
  MainSceneManager& OpenReady(const char* cohort = kMovingHoleCohort, int onField = 150) {
    SeedCooldowns(0.0f, 0.0f);
    return OpenWithPopulation(2000, cohort, onField);
  }
  Button& HoleButton() { return *Named("moveHoleButton").GetComponent<Button>(); }
  glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 s = platform->scenes.FindFirstComponent<Camera>()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The use ends on the step after the time runs out.
  void EndUseNow() {
    SetMovingHoleTouched(true);
    movingHole().moveHoleTimeLeft = -1.0f;
    Frames(1);
  }
};

TEST_F(MovingHoleTest, OfferedOnceTheFirstObjectiveIsReachedInTheCohortsThatHaveIt) {
  struct Case {
    const char* cohort;
    uint64_t population;
    bool offered;
  };
  const Case cases[] = {
      {kMovingHoleCohort, 1500, true},     {kMovingHoleCohort, 1499, false},
      {"AB14 All AB 8 - iOS", 2000, true}, {"AB14 All AB New - Android", 2000, true},
      {kEveryBoostCohort, 2000, true},     {"", 2000, false},
      {kSizeBoostCohort, 2000, false},     {"AB9 Faster Level - iOS", 2000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cohort) + " " + std::to_string(c.population));
    Reboot(c.cohort);
    store->DeleteAll();
    SeedCooldowns(0.0f, 50.0f);
    OpenWithPopulation(c.population, c.cohort);
    const float restored = movingHole().moveHoleRemainingCooldown;
    Seconds(2.0);
    EXPECT_EQ(Shown("moveHoleButton"), c.offered);
    // The cooldown runs only while the hole is offered.
    EXPECT_NEAR(movingHole().moveHoleRemainingCooldown, c.offered ? restored - 2.0f : restored,
                0.05f);
  }
}

TEST_F(MovingHoleTest, TheObjectiveReachedInPlayBringsTheButton) {
  MainSceneManager& m = OpenWithPopulation(1400, kMovingHoleCohort);
  Frames(2);
  EXPECT_FALSE(Shown("moveHoleButton"));
  m.state->UpdateUI(100);
  Frames(2);
  EXPECT_TRUE(Shown("moveHoleButton"));
}

TEST_F(MovingHoleTest, TheHoleComesOutPulsingAndWaitsForItsFirstTouch) {
  OpenReady();
  Frames(2);
  const float firstAd = ads().timeSinceStartedGame;
  const float betweenAds = ads().timeLeftSinceLastAd;
  ASSERT_TRUE(Press("moveHoleButton"));
  EXPECT_TRUE(movingHole().isMovingHoleActivated);
  EXPECT_TRUE(Shown("movingHole"));
  EXPECT_TRUE(Shown("holeCover"));
  // Where the scene file's [field.movingHole] puts it.
  EXPECT_EQ(Named("movingHole").transform().position(), glm::vec3(0.05f, 0.73f, 0.85f));
  EXPECT_GE(platform->tweens.countOn(Named("movingHole")), 1u);
  EXPECT_NEAR(movingHole().moveHoleRemainingCooldown, movingHole().moveHoleCooldown, 0.01f);
  // A free start puts the next interstitial off by 20 s.
  EXPECT_FLOAT_EQ(ads().timeSinceStartedGame, firstAd + 20.0f);
  EXPECT_FLOAT_EQ(ads().timeLeftSinceLastAd, betweenAds + 20.0f);
  EXPECT_TRUE(Shown("textTutoMoveHole"));
  EXPECT_EQ(StoredInt(save_keys::kFirstTimeButtonMoveHole), 1);
  Frames(1);
  EXPECT_FALSE(HoleButton().interactable);

  // Never touched: it stays out and its time does not run.
  Seconds(30.0);
  EXPECT_TRUE(movingHole().isMovingHoleActivated);
  EXPECT_FLOAT_EQ(movingHole().moveHoleTimeLeft, 15.0f);
  EXPECT_FALSE(HoleButton().interactable);
}

// The hole is grabbed on its disc as drawn plus a fingertip's margin (40 px on this 540-wide
// screen), even where an agent stands in front of it; farther out it is not.
TEST_F(MovingHoleTest, TheHoleIsGrabbedOnItsDiscPlusAFingersMarginWhateverStandsOnIt) {
  struct Case {
    const char* where;
    float pixelsRightOfRim;
    bool grabbed;
  };
  const Case cases[] = {
      {"centre, under the crowd", -1.0f, true},
      {"just outside the rim", 25.0f, true},
      {"well outside the rim", 70.0f, false},
  };
  OpenReady();
  ASSERT_TRUE(Press("moveHoleButton"));
  Frames(2);
  GameObject& hole = Named("movingHole");
  for (const Case& c : cases) {
    platform->tweens.Kill(hole);
    hole.transform().SetPosition(movingHole().startPosition);
    hole.transform().SetLocalScale(glm::vec3(1.0f));
    SetMovingHoleTouched(false);
    Named("textTutoMoveHole").SetActive(true);
    const glm::vec3 centre = hole.transform().position();
    const float radius =
        hole.GetComponent<Collider>()->shape().radius * hole.transform().lossyScale().x;
    const glm::vec2 mid = ScreenOf(centre);
    const float rimX = ScreenOf(centre + glm::vec3(radius, 0.0f, 0.0f)).x;
    const glm::vec2 at =
        c.pixelsRightOfRim < 0.0f ? mid : glm::vec2(rimX + c.pixelsRightOfRim, mid.y);
    platform->input.TouchDown(0, at);
    Frames(1);
    EXPECT_EQ(movingHole().startTimerMoveHole, c.grabbed) << c.where;
    EXPECT_EQ(Shown("textTutoMoveHole"), !c.grabbed) << c.where;
    platform->input.TouchUp(0);
    Frames(1);
  }
}

// The text hint teaches the first use only: a later hole waits untouched without it.
TEST_F(MovingHoleTest, ALaterHoleLeftUntouchedShowsNoTextHint) {
  WriteKey(*store, save_keys::kFirstTimeButtonMoveHole, 1);
  OpenReady();
  ASSERT_TRUE(Press("moveHoleButton"));
  ASSERT_TRUE(movingHole().isMovingHoleActivated);
  EXPECT_FALSE(Shown("textTutoMoveHole"));
  Seconds(20.0);
  EXPECT_FALSE(movingHole().startTimerMoveHole);
  EXPECT_FALSE(Shown("textTutoMoveHole"));
}

TEST_F(MovingHoleTest, TheFingerSteersTheHoleWhichSwallowsHumansForFifteenSeconds) {
  MainSceneManager& m = OpenReady();
  ASSERT_TRUE(Press("moveHoleButton"));
  Frames(2);
  GameObject& hole = Named("movingHole");
  const glm::vec3 start = hole.transform().position();
  // The near rim of the hole, in front of the crowd standing on the rest of it.
  const glm::vec2 onHole = ScreenOf(start + glm::vec3(0.0f, 0.07f, -0.75f));
  platform->input.TouchDown(0, onHole);
  Frames(1);
  ASSERT_TRUE(movingHole().startTimerMoveHole);
  EXPECT_FALSE(Shown("textTutoMoveHole"));
  // Dragged to the right across the crowd.
  const glm::vec2 target = ScreenOf(start + glm::vec3(2.0f, 0.0f, 1.0f));
  for (int i = 0; i < 30; ++i) {
    platform->input.TouchMove(0, onHole + (target - onHole) * (static_cast<float>(i) / 30.0f));
    Frames(1);
  }
  EXPECT_GT(hole.transform().position().x, start.x + 0.5f);
  EXPECT_FLOAT_EQ(hole.transform().localScale().x, 1.25f);
  EXPECT_EQ(platform->tweens.countOn(hole), 0u);
  platform->input.TouchUp(0);

  // It runs 15 s from the touch, or until the crowd is all swallowed.
  float elapsed = 31.0f * kFrame;
  while (movingHole().isMovingHoleActivated && elapsed < 16.0f) {
    Frames(1);
    elapsed += kFrame;
  }
  ASSERT_FALSE(movingHole().isMovingHoleActivated);
  EXPECT_LE(elapsed, 15.2f);
  if (!m.state->listStickmanInGame.empty()) {
    EXPECT_GE(elapsed, 14.9f);
  }
  EXPECT_FALSE(Shown("movingHole"));
  EXPECT_FALSE(Shown("holeCover"));
  EXPECT_FALSE(movingHole().startTimerMoveHole);
  EXPECT_FLOAT_EQ(movingHole().moveHoleTimeLeft, 15.0f);
  ASSERT_GT(movingHole().numStickmanInHole, 0);
  const int32_t gift =
      MovingHole::Earnings(movingHole().numStickmanInHole, m.state->numStickmanInstantiatedPerSec);
  EXPECT_EQ(movingHole().totalGift, gift);
  EXPECT_EQ(Text("amountEarnedText"), std::to_string(gift));
  EXPECT_EQ(Text("humans10xText"), std::to_string(10 * gift));

  // The result opens half a second after the end; its decline control comes 2 s later.
  Seconds(0.4);
  EXPECT_FALSE(Shown("MovingHoleFinalPopUp"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("MovingHoleFinalPopUp"));
  Seconds(1.8);
  EXPECT_FALSE(Shown("noThanksMovingHole"));
  Seconds(0.2);
  ASSERT_TRUE(Shown("noThanksMovingHole"));
  const uint64_t before = m.state->numStickmanKilled;
  const uint64_t currency = m.state->currency;
  ASSERT_TRUE(Press("noThanksMovingHole"));
  EXPECT_EQ(m.state->numStickmanKilled, before + static_cast<uint64_t>(gift));
  EXPECT_EQ(m.state->currency, currency + static_cast<uint64_t>(gift));
  EXPECT_FALSE(Shown("MovingHoleFinalPopUp"));
  EXPECT_EQ(movingHole().totalGift, 0);
  EXPECT_EQ(movingHole().numStickmanInHole, 0);
}

TEST_F(MovingHoleTest, TheTenfoldVideoPaysTenTimesAndADeclinedOneLeavesThePopUp) {
  struct Case {
    bool watched;
    uint64_t paid;
  };
  for (const Case c : {Case{true, 400}, Case{false, 40}}) {
    SCOPED_TRACE(c.watched ? "watched" : "declined");
    store->DeleteAll();
    MainSceneManager& m = OpenReady(kMovingHoleCohort, 0);
    Ads(c.watched ? "watch" : "skip");
    ASSERT_TRUE(Press("moveHoleButton"));
    m.state->numStickmanInstantiatedPerSec = 9;
    movingHole().numStickmanInHole = 20;
    EndUseNow();
    // Production would credit on its own from here on.
    m.state->numStickmanInstantiatedPerSec = 0;
    EXPECT_EQ(movingHole().totalGift, 40);
    EXPECT_EQ(Text("amountEarnedText"), "40");
    EXPECT_EQ(Text("humans10xText"), "400");
    Seconds(1.0);
    const uint64_t before = m.state->numStickmanKilled;
    const int watchedLines = Logged("Ad watched");
    const int skippedLines = Logged("Ad skipped or unavailable");
    ASSERT_TRUE(Press("x10MoveHoleButton"));
    Frames(2);
    if (c.watched) {
      EXPECT_EQ(Logged("Ad watched"), watchedLines + 1);
      EXPECT_FALSE(Shown("MovingHoleFinalPopUp"));
      EXPECT_TRUE(Shown("x10MoveHolePopUp"));
      EXPECT_EQ(Text("humans10xConfirmedText"), "400");
    } else {
      EXPECT_EQ(Logged("Ad skipped or unavailable"), skippedLines + 1);
      EXPECT_TRUE(Shown("MovingHoleFinalPopUp"));
      Seconds(2.5);
      ASSERT_TRUE(Press("noThanksMovingHole"));
    }
    EXPECT_EQ(m.state->numStickmanKilled - before, c.paid);
    EXPECT_EQ(movingHole().totalGift, 0);
    EXPECT_EQ(movingHole().numStickmanInHole, 0);
  }
}

// A hole's earnings shown on its result survive the app closing before they are claimed: the
// result comes back at the next start, and they are credited once, kept or tenfold.
TEST_F(MovingHoleTest, UnclaimedEarningsComeBackAfterAQuitAndAreCreditedOnce) {
  struct Case {
    const char* claim;
    uint64_t paid;
  };
  for (const Case c : {Case{"noThanksMovingHole", 40}, Case{"x10MoveHoleButton", 400}}) {
    SCOPED_TRACE(c.claim);
    store->DeleteAll();
    MainSceneManager& m = OpenReady(kMovingHoleCohort, 0);
    Ads("watch");
    ASSERT_TRUE(Press("moveHoleButton"));
    m.state->numStickmanInstantiatedPerSec = 9;
    movingHole().numStickmanInHole = 20;
    EndUseNow();
    Seconds(1.0);
    ASSERT_TRUE(Shown("MovingHoleFinalPopUp"));
    ASSERT_EQ(Text("amountEarnedText"), "40");
    const uint64_t before = m.state->numStickmanKilled;
    // Closed with the result open; the counters are saved on the way out.
    loop->Quit();

    MainSceneManager& back = OpenWithPopulation(before, kMovingHoleCohort, 0);
    back.state->numStickmanInstantiatedPerSec = 0;
    Seconds(3.0);
    ASSERT_TRUE(Shown("MovingHoleFinalPopUp"));
    EXPECT_EQ(Text("amountEarnedText"), "40");
    EXPECT_EQ(Text("humans10xText"), "400");
    ASSERT_TRUE(Press(c.claim));
    Frames(2);
    EXPECT_FALSE(Shown("MovingHoleFinalPopUp"));
    EXPECT_EQ(back.state->numStickmanKilled, before + c.paid);
    EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), before + c.paid)
        << "saved with the claim, so a crash cannot pay it twice or not at all";

    // Once claimed, nothing comes back.
    loop->Quit();
    MainSceneManager& again = OpenWithPopulation(before + c.paid, kMovingHoleCohort, 0);
    Seconds(3.0);
    EXPECT_FALSE(Shown("MovingHoleFinalPopUp"));
    EXPECT_EQ(again.state->numStickmanKilled, before + c.paid);
  }
}

TEST_F(MovingHoleTest, AnEmptyFieldEndsTheUseOnTheNextStep) {
  MainSceneManager& m = OpenReady(kMovingHoleCohort, 0);
  ASSERT_TRUE(m.state->listStickmanInGame.empty());
  ASSERT_TRUE(Press("moveHoleButton"));
  SetMovingHoleTouched(true);
  Step();
  EXPECT_FLOAT_EQ(movingHole().moveHoleTimeLeft, -1.0f);
  EXPECT_TRUE(movingHole().isMovingHoleActivated);
  Step();
  EXPECT_FALSE(movingHole().isMovingHoleActivated);
  EXPECT_EQ(movingHole().totalGift, 0);
  Seconds(0.7);
  EXPECT_TRUE(Shown("MovingHoleFinalPopUp"));
}

TEST_F(MovingHoleTest, AVideoSkipPutsTheHoleOutAndTheNextCooldownMustBeWaited) {
  OpenReady();
  ASSERT_TRUE(Press("moveHoleButton"));
  EndUseNow();
  Seconds(3.0);
  ASSERT_TRUE(Press("noThanksMovingHole"));
  Frames(1);
  ASSERT_TRUE(HoleButton().interactable);
  EXPECT_TRUE(Shown("moveHoleRVIcon"));

  Ads("watch");
  const float firstAd = ads().timeSinceStartedGame;
  ASSERT_TRUE(Press("moveHoleButton"));
  Frames(2);
  EXPECT_TRUE(movingHole().isMovingHoleActivated);
  EXPECT_EQ(movingHole().watchedAdMoveHole, 1);
  EXPECT_EQ(StoredInt(save_keys::kWatchedAdMoveHole), 1);
  // A video start puts the next interstitial off by the video's 15 s, not the free start's 20
  // (the countdown has run the two frames).
  EXPECT_NEAR(ads().timeSinceStartedGame, firstAd + 15.0f - 2.0f * kFrame, 1e-3f);

  EndUseNow();
  Seconds(3.0);
  ASSERT_TRUE(Press("noThanksMovingHole"));
  Seconds(102.0);
  EXPECT_NEAR(movingHole().moveHoleRemainingCooldown, 75.0f, 0.2f);
  EXPECT_FALSE(HoleButton().interactable);
  EXPECT_TRUE(Shown("moveHoleTimer"));
  EXPECT_FALSE(Shown("moveHoleLogo"));
  EXPECT_FALSE(Shown("moveHoleRVIcon"));
  EXPECT_EQ(Text("moveHoleTimer").substr(0, 4), "01:1");
}

TEST_F(MovingHoleTest, TheHandHintComesOnceTheButtonIsFirstReady) {
  OpenReady();
  Seconds(0.9);
  EXPECT_FALSE(Shown("fingerTutoMoveHole"));
  Seconds(0.3);
  EXPECT_TRUE(Shown("fingerTutoMoveHole"));
  ASSERT_TRUE(Press("moveHoleButton"));
  EXPECT_FALSE(Shown("fingerTutoMoveHole"));

  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  Seconds(3.0);
  EXPECT_TRUE(Shown("moveHoleButton"));
  EXPECT_FALSE(Shown("fingerTutoMoveHole"));
}

TEST_F(MovingHoleTest, AFleeingAgentDueWhileTheHoleIsOutWaitsInStepsOfThree) {
  WriteKey(*store, save_keys::kLaboratoriesOwned, 1);
  OpenReady("AB14 All AB 8 - iOS");
  ASSERT_TRUE(schedule().GetIsFleeingStickmanActivated());
  ASSERT_TRUE(Press("moveHoleButton"));
  schedule().fleeingStickmanCurrentCooldown = 0.0f;
  Step();
  EXPECT_FLOAT_EQ(schedule().fleeingStickmanCurrentCooldown, 3.0f);
  Seconds(10.0);
  EXPECT_FALSE(Shown("fleeingAlertUI"));
  EXPECT_GT(schedule().fleeingStickmanCurrentCooldown, 0.0f);
  EXPECT_LE(schedule().fleeingStickmanCurrentCooldown, 3.0f);
  // The hole put away: the agent runs on the next due step.
  movingHole().moveHoleTimeLeft = -1.0f;
  SetMovingHoleTouched(true);
  Seconds(3.1);
  EXPECT_TRUE(Shown("fleeingAlertUI"));
  EXPECT_NEAR(schedule().fleeingStickmanCurrentCooldown, schedule().fleeingStickmanCooldown, 3.2f);
}

}  // namespace
}  // namespace pitfolk::test

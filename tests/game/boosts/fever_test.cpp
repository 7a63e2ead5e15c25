// The fever in the shipped scene: started from the fever button, counted down by the physics
// step with the button's fill, the ad countdowns paused, ten credits a human, and the double-up
// pop-up after every other fever.
#include <cmath>

#include "boosts_fixture.h"
#include "game/boosts/fever_timer.h"
#include "game/population/game_controller.h"
#include "game/state/game_state.h"
#include "platform/particle_effect.h"

namespace pitfolk::test {
namespace {

// Every test opens the scene before StartFever, which looks for that scene's feverButton. Fill
// reads the countdown as the button draws it, so the tests can compare it with the time left.
class Fever : public BoostsTest {
 protected:
  // A pending fever brings the button up on the next frame; the player presses it.
  void StartFever() {
    // The pending flag is static, so it can be set without a TargetManager instance. The press
    // uses it up, so each later StartFever sets it again.
    TargetManager::isFeverAvailable = true;
    Frames(1);
    ASSERT_TRUE(Press("feverButton"));
  }
  float Fill() { return Named("feverButton").GetComponent<Image>()->fillAmount; }
  bool AuraPlaying() { return Named("SizeBoostAura").GetComponent<ParticleEffect>()->isPlaying; }
};

TEST_F(Fever, RunsTenSecondsWithTheFillPausedAdsAndTenfoldMultiplier) {
  MainSceneManager& m = OpenWithPopulation(2000, std::nullopt);
  StartFever();
  EXPECT_TRUE(fever().isFeverActivated);
  EXPECT_FALSE(TargetManager::isFeverAvailable);
  EXPECT_EQ(m.state->clickedColor, fever().feverColor);
  EXPECT_TRUE(AuraPlaying());

  // Half of the 10 s is gone, so the fill is 5 / 10 = 0.5.
  Seconds(5.0);
  EXPECT_NEAR(Fill(), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 10.0f);
  EXPECT_TRUE(ads().timerPaused);
  // At 9.8 s the fever still runs with 0.2 / 10 = 0.02 of the fill left.
  Seconds(4.8);
  EXPECT_TRUE(fever().isFeverActivated);
  EXPECT_NEAR(Fill(), 0.02f, 0.02f);

  // At 10.1 s it has ended: the time and the fill are back at their full values, ready for the
  // next start, although the button is hidden.
  Seconds(0.3);
  EXPECT_FALSE(fever().isFeverActivated);
  EXPECT_FLOAT_EQ(fever().feverTimeLeft, 10.0f);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 1.0f);
  EXPECT_EQ(m.state->clickedColor, m.state->selectedColor);
  EXPECT_FALSE(Shown("feverButton"));
  EXPECT_FALSE(ads().timerPaused);
  EXPECT_FALSE(AuraPlaying());
}

TEST_F(Fever, TheFirstFeverOfASceneLastsTheSceneValue) {
  OpenWithPopulation(2000, std::nullopt);
  // Set after the scene opens and before the press, this shortens only the fever about to start;
  // its end refills the time with 10 s.
  fever().feverTimeLeft = 3.0f;
  StartFever();
  Seconds(2.9);
  EXPECT_TRUE(fever().isFeverActivated);
  Seconds(0.2);
  EXPECT_FALSE(fever().isFeverActivated);
  // The next one lasts 10 s.
  StartFever();
  Seconds(9.9);
  EXPECT_TRUE(fever().isFeverActivated);
  Seconds(0.2);
  EXPECT_FALSE(fever().isFeverActivated);
}

// A designer shortens the fever in the scene file alone: every fever, not just the first,
// lasts the file's 4 s, and the fill shows the share of those 4 s.
TEST_F(Fever, AFourSecondFeverInTheSceneFileLastsFourSecondsEveryTime) {
  // Both values are needed: feverTimeLeft sets the first fever's length, feverSeconds the refill
  // for the later ones. The overrides must be in place before the scene opens.
  sceneOverrides = {{"main_scene_manager.feverTimeLeft", "4"},
                    {"main_scene_manager.feverSeconds", "4"}};
  OpenWithPopulation(2000, std::nullopt);
  for (int fever = 0; fever < 3; ++fever) {
    StartFever();
    Seconds(2.0);
    EXPECT_NEAR(Fill(), 0.5f, 0.02f) << "fever " << fever;
    Seconds(1.9);
    // The loop counter hides the fixture's fever(), hence this->. The checks fall at 2.0, 3.9 and
    // 4.1 s of each 4 s fever.
    EXPECT_TRUE(this->fever().isFeverActivated) << "fever " << fever;
    Seconds(0.2);
    EXPECT_FALSE(this->fever().isFeverActivated) << "fever " << fever;
    EXPECT_FLOAT_EQ(this->fever().feverTimeLeft, 4.0f) << "fever " << fever;
  }
}

TEST_F(Fever, PopUpComesASecondAfterTheEndAndItsDeclineTwoSecondsLater) {
  OpenWithPopulation(2000, std::nullopt);
  StartFever();
  Seconds(10.1);
  ASSERT_FALSE(fever().isFeverActivated);
  // Counted from the press, the pop-up is still hidden at 10.9 s and shown at 11.2 s; its decline
  // button is hidden at 13.0 s and shown at 13.3 s.
  Seconds(0.8);
  EXPECT_FALSE(Shown("FeverPopUp"));
  Seconds(0.3);
  EXPECT_TRUE(Shown("FeverPopUp"));
  EXPECT_FALSE(Shown("noThanksButton"));
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Named("FeverPopUp").transform().localScale().x, 1.0f);
  Seconds(1.6);
  EXPECT_FALSE(Shown("noThanksButton"));
  Seconds(0.3);
  EXPECT_TRUE(Shown("noThanksButton"));
}

TEST_F(Fever, TheDoubleUpIsOfferedAfterEveryOtherFever) {
  OpenWithPopulation(2000, std::nullopt);
  const bool offered[] = {true, false, true, false};
  for (bool expected : offered) {
    StartFever();
    // Long enough for the 10 s fever, the 1 s wait and the 2 s before the decline button, with
    // half a second to spare.
    Seconds(13.5);
    EXPECT_EQ(Shown("FeverPopUp"), expected);
    // Goes by what is on screen, not by what was expected, so a wrong offer is still closed before
    // the next round.
    if (Shown("FeverPopUp")) {
      ASSERT_TRUE(Press("noThanksButton"));
    }
    EXPECT_FALSE(Shown("FeverPopUp"));
  }
}

TEST_F(Fever, AWatchedDoubleUpBringsTheButtonBackForOneMoreFever) {
  OpenWithPopulation(2000, std::nullopt);
  StartFever();
  Seconds(13.5);
  ASSERT_TRUE(Shown("FeverPopUp"));
  // The video's outcome is chosen before the press that asks for it.
  Ads("watch");
  ASSERT_TRUE(Press("YesButtonDoubleUpFever"));
  Frames(2);
  EXPECT_EQ(Logged("Ad watched"), 1);
  EXPECT_FALSE(Shown("FeverPopUp"));
  // Pressed directly: StartFever would set the pending flag itself and hide whether the video had
  // granted the fever.
  ASSERT_TRUE(Press("feverButton"));
  EXPECT_TRUE(fever().isFeverActivated);
}

TEST_F(Fever, TheDoubleUpFeverIsPendingAndSurvivesTheGameGoingToTheBackground) {
  OpenWithPopulation(2000, std::nullopt);
  StartFever();
  Seconds(13.5);
  ASSERT_TRUE(Shown("FeverPopUp"));
  Ads("watch");
  ASSERT_TRUE(Press("YesButtonDoubleUpFever"));
  Frames(2);
  EXPECT_TRUE(TargetManager::isFeverAvailable);
  // The focus loss is only queued here; the next frame handles it, so the store is read after
  // that.
  loop->QueueFocus(false);
  Frames(1);
  EXPECT_EQ(StoredInt(save_keys::kFeverAvailable), 1);
}

TEST_F(Fever, PressingDuringAFeverUsesThePendingFeverWithoutExtendingIt) {
  OpenWithPopulation(2000, std::nullopt);
  StartFever();
  Seconds(4.0);
  // No frame runs between this reading and the check after the press, so the two times must match
  // exactly.
  const float left = fever().feverTimeLeft;
  TargetManager::isFeverAvailable = true;
  ASSERT_TRUE(Press("feverButton"));
  EXPECT_FLOAT_EQ(fever().feverTimeLeft, left);
  EXPECT_FALSE(TargetManager::isFeverAvailable);
  // At 10.2 s from the first press the fever is over. Had the second press restarted it at 4 s, it
  // would run until 14 s.
  Seconds(6.2);
  EXPECT_FALSE(fever().isFeverActivated);
  EXPECT_FALSE(Shown("feverButton"));
}

// What one human dropped into the pit credits, with and without a fever.
TEST_F(Fever, EveryHumanInTheHoleCreditsTenTimesDuringAFever) {
  struct Case {
    bool fever;
    uint64_t perHuman;
  };
  for (const Case c : {Case{true, 10}, Case{false, 1}}) {
    SCOPED_TRACE(c.fever ? "fever" : "no fever");
    MainSceneManager& m = OpenWithPopulation(2000, std::nullopt, 150);
    if (c.fever) StartFever();
    // Taken after the fever starts and before the hold, so the difference covers only what is
    // credited from here on.
    const uint64_t before = m.state->numStickmanKilled;
    const std::size_t onField = m.state->listStickmanInGame.size();
    auto* controller = platform->scenes.FindFirstComponent<GameController>();
    std::string error;
    ASSERT_TRUE(controller->HoldAgent(1.5f, error)) << error;
    // Four seconds stay well inside the 10 s fever, so one multiplier holds for every fall; the
    // next check confirms it.
    Seconds(4.0);
    ASSERT_EQ(fever().isFeverActivated, c.fever);
    const uint64_t fallen = onField - m.state->listStickmanInGame.size();
    // With nobody fallen, the credit check would compare 0 with 0 and pass. With 12 fallen it
    // expects 120 during a fever and 12 without.
    ASSERT_GT(fallen, 0u);
    EXPECT_EQ(m.state->numStickmanKilled - before, c.perHuman * fallen);
  }
}

}  // namespace
}  // namespace pitfolk::test

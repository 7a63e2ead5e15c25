// The size boost in the shipped scene: offered by cohort and population, the boost and its
// multiplier, the cooldown with its video skip every other time, the button's looks, the
// first-time hints and their store flags, and the cooldown across focus loss and restarts.
#include <cmath>
#include <limits>

#include "boosts_fixture.h"
#include "game/boosts/boost_button.h"
#include "game/state/game_state.h"
#include "platform/particle_effect.h"

namespace pitfolk::test {
namespace {

TEST(BoostCountdown, MinutesAndSecondsOfATime) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {75.0f, "01:15"},  {239.98f, "03:59"},
      {240.0f, "04:00"}, {59.999f, "00:59"},
      {0.5f, "00:00"},   {3600.0f, "60:00"},
      {-5.0f, "00:00"},  {std::numeric_limits<float>::quiet_NaN(), "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoostButton::CountdownText(c.seconds), c.text) << c.seconds;
}

class SizeBoostTest : public BoostsTest {
 protected:
  Button& BoostButtonOf() { return *Named("sizeBoostButton").GetComponent<Button>(); }
  glm::vec4 Tint() { return Named("sizeBoostButton").GetComponent<Image>()->color; }
  bool AuraPlaying() { return Named("SizeBoostAura").GetComponent<ParticleEffect>()->isPlaying; }
  float Cooldown() { return sizeBoost().GetSizeBoostRemainingCooldown(); }
};

TEST_F(SizeBoostTest, OfferedAbove1000HumansInTheCohortsThatHaveIt) {
  struct Case {
    const char* cohort;
    uint64_t population;
    bool offered;
  };
  const Case cases[] = {
      {kSizeBoostCohort, 1000, false},           {kSizeBoostCohort, 1001, true},
      {kEveryBoostCohort, 5000, true},           {"AB14 All AB 8 - iOS", 5000, true},
      {"AB14 All AB New - Android", 5000, true}, {"", 5000, false},
      {kMovingHoleCohort, 5000, false},          {"AB12 Special Guy - iOS", 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cohort) + " " + std::to_string(c.population));
    Reboot(c.cohort);
    store->DeleteAll();
    SeedCooldowns(100.0f, 0.0f);
    OpenWithPopulation(c.population, c.cohort);
    const float restored = Cooldown();
    Seconds(2.0);
    EXPECT_EQ(Shown("sizeBoostButton"), c.offered);
    // The cooldown runs only while the boost is offered.
    EXPECT_NEAR(Cooldown(), c.offered ? restored - 2.0f : restored, 0.05f);
  }
}

TEST_F(SizeBoostTest, TheFirstBoostOfALaunchRunsFourMinutesAsEveryLaterOne) {
  for (const char* scene : {"Main", "Main_Cats"}) {
    store->DeleteAll();
    Open(kSizeBoostCohort, scene);
    EXPECT_FLOAT_EQ(sizeBoost().sizeBoostTimeLeft, 240.0f) << scene;
  }
}

TEST_F(SizeBoostTest, ABoostDoublesEveryCreditThenCoolsDown) {
  MainSceneManager& m = OpenWithPopulation(2000, kSizeBoostCohort);
  // A short boost keeps the test short; the length itself is the test above.
  sizeBoost().sizeBoostTimeLeft = 10.0f;
  Frames(2);
  ASSERT_TRUE(Shown("sizeBoostButton"));
  EXPECT_TRUE(BoostButtonOf().interactable);
  EXPECT_FALSE(Shown("sizeBoostRVIcon"));
  EXPECT_TRUE(Shown("sizeBoostLogo"));
  EXPECT_FALSE(Shown("sizeBoostTimer"));
  EXPECT_EQ(Tint(), sizeBoost().originalColorSizeBoosteButton);

  ASSERT_TRUE(Press("sizeBoostButton"));
  EXPECT_TRUE(sizeBoost().isSizeBoostActivated);
  EXPECT_EQ(m.state->idleColor, sizeBoost().sizeBoostColor);
  EXPECT_TRUE(AuraPlaying());
  EXPECT_TRUE(Shown("sizeBoostTimer4mins"));
  Frames(1);
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 2.0f);
  EXPECT_EQ(m.state->clickedColor, sizeBoost().sizeBoostSelectedColor);
  EXPECT_FALSE(BoostButtonOf().interactable);
  EXPECT_EQ(Text("sizeBoostTimer4mins"), "00:09");

  // It lasts the 10 s set above.
  Seconds(9.8);
  EXPECT_TRUE(sizeBoost().isSizeBoostActivated);
  Seconds(0.3);
  EXPECT_FALSE(sizeBoost().isSizeBoostActivated);
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 1.0f);
  EXPECT_EQ(m.state->idleColor, glm::vec4(1.0f));
  EXPECT_EQ(m.state->clickedColor, m.state->selectedColor);
  EXPECT_FLOAT_EQ(sizeBoost().sizeBoostTimeLeft, 240.0f);
  EXPECT_NEAR(Cooldown(), 300.0f, 0.3f);
  EXPECT_FALSE(Shown("sizeBoostTimer4mins"));
  EXPECT_FALSE(AuraPlaying());
  Frames(1);
  // A cooldown after a free boost: a video may skip it, and the button says how long the wait
  // would be without one.
  EXPECT_TRUE(BoostButtonOf().interactable);
  EXPECT_TRUE(Shown("sizeBoostRVIcon"));
  EXPECT_TRUE(Shown("sizeBoostLogo"));
  EXPECT_TRUE(Shown("sizeBoostTimer"));
  EXPECT_EQ(Text("sizeBoostTimer"), "04:59");
}

TEST_F(SizeBoostTest, VideoSkipsAndWaitedCooldownsAlternate) {
  OpenWithPopulation(2000, kSizeBoostCohort);
  sizeBoost().sizeBoostTimeLeft = 10.0f;
  ASSERT_TRUE(Press("sizeBoostButton"));
  Seconds(10.5);
  ASSERT_FALSE(sizeBoost().isSizeBoostActivated);

  // Declined: nothing changes.
  ASSERT_TRUE(Press("sizeBoostButton"));
  Frames(2);
  EXPECT_EQ(Logged("Ad skipped or unavailable"), 1);
  EXPECT_FALSE(sizeBoost().isSizeBoostActivated);
  EXPECT_EQ(sizeBoost().watchedAdSizeBoost, 0);

  Ads("watch");
  ASSERT_TRUE(Press("sizeBoostButton"));
  Frames(2);
  EXPECT_EQ(Logged("Ad watched"), 1);
  EXPECT_TRUE(sizeBoost().isSizeBoostActivated);
  EXPECT_EQ(sizeBoost().watchedAdSizeBoost, 1);
  EXPECT_EQ(StoredInt(save_keys::kWatchedAdSizeBoost), 1);
  // Every boost after the scene's first lasts four minutes.
  EXPECT_EQ(Text("sizeBoostTimer4mins"), "03:59");

  Seconds(240.2);
  ASSERT_FALSE(sizeBoost().isSizeBoostActivated);
  // After a video skip the cooldown must be waited out, its countdown on the button.
  Seconds(225.0);
  EXPECT_NEAR(Cooldown(), 75.0f, 0.3f);
  EXPECT_FALSE(BoostButtonOf().interactable);
  EXPECT_FALSE(Shown("sizeBoostRVIcon"));
  EXPECT_FALSE(Shown("sizeBoostLogo"));
  EXPECT_TRUE(Shown("sizeBoostTimer"));
  EXPECT_EQ(Text("sizeBoostTimer"), "01:14");
  EXPECT_EQ(Tint(), glm::vec4(1.0f));
  EXPECT_FALSE(Press("sizeBoostButton"));

  Seconds(75.2);
  EXPECT_TRUE(BoostButtonOf().interactable);
  ASSERT_TRUE(Press("sizeBoostButton"));
  EXPECT_TRUE(sizeBoost().isSizeBoostActivated);
  EXPECT_EQ(sizeBoost().watchedAdSizeBoost, 0);
  EXPECT_EQ(StoredInt(save_keys::kWatchedAdSizeBoost), 0);
}

TEST_F(SizeBoostTest, ARunningFeverWinsOverTheBoostAndItsEndLeavesOneUntilTheNextStep) {
  MainSceneManager& m = OpenWithPopulation(2000, kSizeBoostCohort);
  ASSERT_TRUE(Press("sizeBoostButton"));
  Call("TargetManager.FeverButtonClicked");
  Step();
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 10.0f);
  EXPECT_EQ(m.state->clickedColor, sizeBoost().sizeBoostSelectedColor);
  fever().feverTimeLeft = -0.01f;
  Step();
  EXPECT_FALSE(fever().isFeverActivated);
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 1.0f);
  Step();
  EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, 2.0f);
}

TEST_F(SizeBoostTest, TheHintsComeOnceAndTheirFlagIsStored) {
  MainSceneManager& m = OpenWithPopulation(2000, kSizeBoostCohort);
  ASSERT_EQ(StoredInt(save_keys::kFirstTimeButtonSizeBoost), 0);
  Seconds(0.9);
  EXPECT_FALSE(Shown("fingerTutoSizeBoost"));
  Seconds(0.3);
  EXPECT_TRUE(Shown("fingerTutoSizeBoost"));
  ASSERT_TRUE(Press("sizeBoostButton"));
  EXPECT_FALSE(Shown("fingerTutoSizeBoost"));
  EXPECT_TRUE(Shown("textTutoSizeBoost"));
  EXPECT_EQ(Text("textTutoSizeBoost"), "Tap to double every human!");
  EXPECT_EQ(StoredInt(save_keys::kFirstTimeButtonSizeBoost), 1);
  Seconds(12.0);

  // The next scene: the flag holds the hand back.
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  Seconds(3.0);
  EXPECT_TRUE(Shown("sizeBoostButton"));
  EXPECT_FALSE(Shown("fingerTutoSizeBoost"));
  ASSERT_TRUE(Press("sizeBoostButton"));
  EXPECT_FALSE(Shown("textTutoSizeBoost"));
  EXPECT_TRUE(sizeBoost().isSizeBoostActivated);
  (void)m;
}

TEST_F(SizeBoostTest, ABoostStartedBeforeTheHandAppearsKeepsItAway) {
  OpenWithPopulation(2000, kSizeBoostCohort);
  ASSERT_TRUE(Press("sizeBoostButton"));
  Seconds(2.0);
  EXPECT_FALSE(Shown("fingerTutoSizeBoost"));
}

TEST_F(SizeBoostTest, TheEndOfAGameKeepsTheFirstTimeFlags) {
  OpenWithPopulation(2000, kSizeBoostCohort);
  msm().OnCloseButtonFinalSummaryClicked();
  Frames(2);
  EXPECT_EQ(StoredInt(save_keys::kFirstTimeButtonSizeBoost), 1);
  EXPECT_EQ(StoredInt(save_keys::kFirstTimeButtonMoveHole), 1);
}

// A cooldown saved on focus loss and reduced by the time away on return: size boost and moving
// hole alike (in a cohort that offers neither, so nothing else moves them).
TEST_F(SizeBoostTest, CooldownsComeBackReducedByTheTimeAway) {
  struct Case {
    double away;
    float left;
  };
  const Case cases[] = {{60.0, 40.0f}, {100.0, 0.0f}, {120.0, 0.0f}, {5.0, 95.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    store->DeleteAll();
    SeedCooldowns(100.0f, 100.0f);
    OpenWithPopulation(2000, std::nullopt);
    // The scene's first frame came one frame after the save.
    ASSERT_NEAR(Cooldown(), 100.0f, 0.05f);
    ASSERT_NEAR(movingHole().moveHoleRemainingCooldown, 100.0f, 0.05f);
    // The saved time of day keeps whole seconds: leave just past one (the frame that delivers
    // the focus loss comes first).
    const double now = platform->clock.NowUnixSeconds();
    platform->clock.Shift(std::ceil(now) - now + 1.0 - kFrame + 0.001);
    loop->QueueFocus(false);
    Frames(1);
    EXPECT_FLOAT_EQ(ReadKey(*store, save_keys::kSizeBoostCooldown), Cooldown());
    EXPECT_FLOAT_EQ(ReadKey(*store, save_keys::kMoveHoleCooldown),
                    movingHole().moveHoleRemainingCooldown);
    platform->clock.Shift(c.away);
    loop->QueueFocus(true);
    Frames(1);
    EXPECT_NEAR(Cooldown(), c.left, 0.1f);
    EXPECT_NEAR(movingHole().moveHoleRemainingCooldown, c.left, 0.1f);
  }
}

TEST_F(SizeBoostTest, QuittingDuringABoostAndComingBackAfterTheCooldownFindsItReady) {
  OpenWithPopulation(2000, kSizeBoostCohort);
  ASSERT_TRUE(Press("sizeBoostButton"));
  Seconds(3.0);
  loop->Quit();
  Frames(1);
  EXPECT_FLOAT_EQ(ReadKey(*store, save_keys::kSizeBoostCooldown), sizeBoost().sizeBoostCooldown);

  platform->clock.Shift(400.0);
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  Frames(3);
  EXPECT_FALSE(sizeBoost().isSizeBoostActivated);
  EXPECT_FLOAT_EQ(Cooldown(), 0.0f);
  EXPECT_TRUE(BoostButtonOf().interactable);
  EXPECT_FALSE(Shown("sizeBoostRVIcon"));
}

}  // namespace
}  // namespace pitfolk::test

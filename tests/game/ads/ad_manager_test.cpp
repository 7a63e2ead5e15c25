/*
 * Plays the ad manager's free-upgrade offer in a scene that holds just it and a cohort source. A
 * test typically sets a category, clicks the offer, has the fake services answer, and reads the
 * result from the paid list, the log and the two countdowns. The fixture's constructor already
 * loads the scene, so the ad manager exists when a test body begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/ad_manager.h"
#include "game/cohorts/ab_test_manager.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "support/fake_publisher_services.h"

namespace pitfolk {
namespace {

class FreeUpgradeOffer : public ::testing::Test {
 protected:
  FreeUpgradeOffer() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    platform.scenes.Register("Test", [this](Scene& s) {
      auto* cohorts = &s.CreateObject("ABTestManager").AddComponent<ABTestManager>();
      ad = &s.CreateObject("AdManager").AddComponent<AdManager>();
      ad->asks.playerCohort = [cohorts] { return cohorts->GetPlayerCohort(); };
    });
    platform.scenes.Register("Other", [](Scene&) {});
    // Must come before the load, since the ad manager asks for the cohort while it is being
    // created.
    services.cohort = "AB14 All AB 8 - iOS";
    platform.scenes.LoadSceneNow("Test");
    // Has to follow the load, because ad is null until the builder has run.
    ad->freeUpgradeReward = [this](const std::string& c) { paid.push_back(c); };
  }
  [[nodiscard]] bool Logged(const std::string& line) const {
    const auto& l = log.lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }

  testing::FakePublisherServices services;
  Log log;
  Platform platform;
  GameLoop loop;
  AdManager* ad = nullptr;
  std::vector<std::string> paid;
};

TEST_F(FreeUpgradeOffer, AsksTheCohortSourceOnCreationAndLogsTheCohort) {
  EXPECT_TRUE(Logged("AB14AllADFrequencyAB8"));
}

TEST_F(FreeUpgradeOffer, WatchedVideoPaysTheCategoryAndPushesAdsBack) {
  const float first = ad->timeSinceStartedGame;
  const float between = ad->timeLeftSinceLastAd;
  ad->categoryFreeUpgrade = "LaboSpeedUp";
  ad->OnFreeUpgradeClicked();
  // Asserted, not just expected: without a request there would be no video to answer.
  ASSERT_EQ(services.placements, std::vector<std::string>{"FreeUpgradeRV"});
  EXPECT_TRUE(paid.empty()) << "nothing is paid before the video ends";
  services.AnswerRewarded(true);
  EXPECT_EQ(paid, std::vector<std::string>{"LaboSpeedUp"});
  EXPECT_TRUE(Logged("Ad watched"));
  EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, first + 15.0f);
  EXPECT_FLOAT_EQ(ad->timeLeftSinceLastAd, between + 15.0f);
}

TEST_F(FreeUpgradeOffer, SkippedVideoPaysNothing) {
  const float first = ad->timeSinceStartedGame;
  ad->categoryFreeUpgrade = "CoupleSpeedUp";
  ad->OnFreeUpgradeClicked();
  services.AnswerRewarded(false);
  EXPECT_TRUE(paid.empty());
  EXPECT_TRUE(Logged("Ad skipped or unavailable"));
  EXPECT_FALSE(Logged("Ad watched"));
  EXPECT_FLOAT_EQ(ad->timeSinceStartedGame, first);
}

TEST_F(FreeUpgradeOffer, AnswerAfterTheSceneIsGoneIsHarmless) {
  ad->categoryFreeUpgrade = "FingerSpeedUp";
  ad->OnFreeUpgradeClicked();
  // From here ad points at an object of a closed scene, so the checks read the fixture's own list
  // and log.
  platform.scenes.LoadSceneNow("Other");
  services.AnswerRewarded(true);
  EXPECT_TRUE(paid.empty());
  EXPECT_FALSE(Logged("Ad watched"));
}

TEST_F(FreeUpgradeOffer, WithoutAServicesImplementationTheOfferIsNotWatched) {
  TarvikPlexa::Uninstall();
  ad->categoryFreeUpgrade = "FingerSpeedUp";
  ad->OnFreeUpgradeClicked();
  // Gives a late answer a few frames to arrive before the list is checked.
  for (int i = 0; i < 3; ++i) loop.RunFrame(1.0f / 30.0f);
  EXPECT_TRUE(paid.empty());
}

}  // namespace
}  // namespace pitfolk

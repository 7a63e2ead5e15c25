// The shipped play scenes with the local publisher services, frame by frame in-process: the shop
// screen's build page and tab colours, the interstitial on closing the shop until the ad
// countdown is armed, the fever double-up offer watched and declined, and the fleeing event
// switched by cohort. The same services played by the headless app from script files are in
// shop_and_ads_script_test.cpp.
#include <stdlib.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/ads/ad_manager.h"
#include "game/economy/shop_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/game_loop.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "publisher_services/local_publisher_services.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/game_scenes.h"
#include "support/play_scene_test.h"

namespace pitfolk {
namespace {

using Policy = LocalPublisherServices::RewardedPolicy;

class ShopAndAds : public test::PlaySceneTest {
 protected:
  ShopAndAds() { Register(); }

  // A returning player's "Main" (no tutorial in the way) with services placing the player in
  // `cohort`; the services are kept so the test sees the cards they show.
  void OpenPlaying(const std::string& cohort = "") {
    services = LocalPublisherServices::Create(*platform, {std::string(), cohort});
    TarvikPlexa::Install(LocalPublisherServices::CallsFor(services));
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
    Frames(3);
    msm().gameHasStarted = true;
  }
  Button& TabButton(const std::string& name) { return *Named(name).GetComponent<Button>(); }
  ShopManager& shop() { return *platform->scenes.FindFirstComponent<ShopManager>(); }

  std::shared_ptr<LocalPublisherServices> services;
};

TEST_F(ShopAndAds, TheShopOpensOnItsBuildPageWithTheBuildTabWhite) {
  OpenPlaying();
  ASSERT_TRUE(Press("shopButton"));
  ASSERT_TRUE(Press("statsTab"));
  const glm::vec4 marked{0.1f, 0.2f, 0.3f, 1.0f};
  for (const char* tab : {"buildTab", "speedUpTab", "statsTab"})
    TabButton(tab).colors.pressed = marked;
  ASSERT_TRUE(Press("ShopCloseButton"));
  ASSERT_TRUE(Press("shopButton"));

  EXPECT_TRUE(Named("buildContent").activeSelf());
  EXPECT_FALSE(Named("speedUpContent").activeSelf());
  EXPECT_FALSE(Named("statsContent").activeSelf());
  EXPECT_EQ(TabButton("buildTab").colors.normal, glm::vec4(1.0f));
  for (const char* tab : {"speedUpTab", "statsTab"}) {
    EXPECT_EQ(TabButton(tab).colors.normal, shop().normalColorTab) << tab;
  }
  EXPECT_NE(shop().normalColorTab, glm::vec4(1.0f)) << "the scene's unselected colour shows";
  for (const char* tab : {"buildTab", "speedUpTab", "statsTab"}) {
    EXPECT_EQ(TabButton(tab).colors.pressed, marked) << tab << ": only the normal colour changes";
  }
}

TEST_F(ShopAndAds, ClosingTheShopShowsOneInterstitialAndArmsTheCountdown) {
  OpenPlaying();
  ASSERT_FALSE(ads().canCountDown);
  ASSERT_TRUE(Press("shopButton"));
  EXPECT_EQ(services->card(), LocalPublisherServices::Card::None) << "opening shows nothing";
  ASSERT_TRUE(Press("ShopCloseButton"));
  EXPECT_EQ(services->card(), LocalPublisherServices::Card::Interstitial);
  EXPECT_EQ(services->cardPlacement(), "Interstitial_Ad");
  EXPECT_TRUE(ads().canCountDown);
  EXPECT_FALSE(ads().GetAdAlreadyWatched());
  Frames(1);
  EXPECT_EQ(services->interstitialsShown(), 1);
  EXPECT_TRUE(ads().GetAdAlreadyWatched());
  EXPECT_EQ(Logged("Interstitial successfully played."), 1);

  // Closed again right away, and by the shop button's toggle: no more interstitials.
  ASSERT_TRUE(Press("shopButton"));
  ASSERT_TRUE(Press("ShopCloseButton"));
  ASSERT_TRUE(Press("shopButton"));
  ASSERT_TRUE(Press("shopButton"));
  EXPECT_FALSE(ui().ShopUI->activeSelf());
  Frames(2);
  EXPECT_EQ(services->interstitialsShown(), 1);
  EXPECT_EQ(services->card(), LocalPublisherServices::Card::None);
}

TEST_F(ShopAndAds, WatchedDoubleUpBringsTheFeverButtonBackAndClosesTheOffer) {
  OpenPlaying();
  GameObject& popUp = Named("FeverPopUp");
  popUp.SetActive(true);
  ASSERT_FALSE(fever().feverButton->activeSelf());
  services->SetRewardedPolicy(Policy::Watch);
  ASSERT_TRUE(Press("YesButtonDoubleUpFever"));
  EXPECT_EQ(services->card(), LocalPublisherServices::Card::RewardedVideo);
  EXPECT_EQ(services->cardPlacement(), "DoubleUpFeverButtonRV");
  const float first = ads().timeSinceStartedGame;
  Frames(1);
  EXPECT_TRUE(fever().feverButton->activeSelf());
  EXPECT_FALSE(popUp.activeSelf());
  EXPECT_EQ(Logged("Ad watched"), 1);
  // Pushed back by 15 s, less the frame the countdown has run.
  EXPECT_NEAR(ads().timeSinceStartedGame, first + 15.0f - kFrame, 1e-3f);
}

TEST_F(ShopAndAds, SkippedDoubleUpKeepsTheOfferUntilNoThanks) {
  OpenPlaying();
  GameObject& popUp = Named("FeverPopUp");
  popUp.SetActive(true);
  services->SetRewardedPolicy(Policy::Skip);
  ASSERT_TRUE(Press("YesButtonDoubleUpFever"));
  Frames(1);
  EXPECT_TRUE(popUp.activeSelf());
  EXPECT_FALSE(fever().feverButton->activeSelf());
  EXPECT_EQ(Logged("Ad skipped or unavailable"), 1);
  EXPECT_EQ(Logged("Ad watched"), 0);

  // The decline button comes late; until then it cannot be pressed.
  EXPECT_FALSE(Press("noThanksButton"));
  Named("noThanksButton").SetActive(true);
  ASSERT_TRUE(Press("noThanksButton"));
  EXPECT_FALSE(popUp.activeSelf());
  EXPECT_FALSE(fever().feverButton->activeSelf());
  EXPECT_EQ(services->rewardedAnswered(), 1);
}

TEST_F(ShopAndAds, TheFleeingEventFollowsTheCohortAndTheFirstLaboratory) {
  struct Case {
    const char* cohort;
    bool fleeing;
  };
  const Case cases[] = {
      {"", false},
      {"AB9 Faster Level - Android", false},
      {"AB11 Fever X2 - iOS", false},
      {"AB12 Special Guy - Android", true},
      {"AB13 Moving Hole - Android", false},
      {"AB14 All AB 8 - iOS", true},
      {"AB14 All AB New - Android", true},
      {"AB15 All Except Fast Level - iOS", true},
  };
  for (const Case& c : cases) {
    for (const bool labOwned : {true, false}) {
      store->DeleteAll();
      if (labOwned) WriteKey(*store, save_keys::kLaboratoriesOwned, 1);
      OpenPlaying(c.cohort);
      const std::string what = std::string(c.cohort) + (labOwned ? " with a lab" : " without");
      MainSceneManager& m = msm();
      EXPECT_EQ(schedule().GetIsFleeingStickmanActivated(), c.fleeing && labOwned) << what;
      // The physics steps of the first frames have begun counting it down where it runs.
      EXPECT_NEAR(schedule().fleeingStickmanCurrentCooldown, c.fleeing ? 30.0f : 0.0f,
                  c.fleeing ? 0.2f : 0.0f)
          << what;
      EXPECT_LE(schedule().fleeingStickmanCurrentCooldown, c.fleeing ? 30.0f : 0.0f) << what;
      if (labOwned) continue;
      // The first laboratory bought with its button turns the event on.
      m.state->currency = 1000000;
      ASSERT_TRUE(Press("shopButton")) << what;
      Frames(1);
      ASSERT_TRUE(Press("buyLaboratoryButton")) << what;
      EXPECT_EQ(schedule().GetIsFleeingStickmanActivated(), c.fleeing) << what;
    }
  }
}

}  // namespace
}  // namespace pitfolk

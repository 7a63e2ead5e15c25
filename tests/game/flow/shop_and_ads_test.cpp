// The shipped play scenes with the local publisher services: the shop screen's build page and
// tab colours, the interstitial on closing the shop until the ad countdown is armed, the fever
// double-up offer watched and declined, and the fleeing event switched by cohort.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
#include "support/headless_run.h"
#include "support/play_scene_test.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;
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
      EXPECT_EQ(m.GetIsFleeingStickmanActivated(), c.fleeing && labOwned) << what;
      // The physics steps of the first frames have begun counting it down where it runs.
      EXPECT_NEAR(m.fleeingStickmanCurrentCooldown, c.fleeing ? 30.0f : 0.0f,
                  c.fleeing ? 0.2f : 0.0f)
          << what;
      EXPECT_LE(m.fleeingStickmanCurrentCooldown, c.fleeing ? 30.0f : 0.0f) << what;
      if (labOwned) continue;
      // The first laboratory bought with its button turns the event on.
      m.state->currency = 1000000;
      ASSERT_TRUE(Press("shopButton")) << what;
      Frames(1);
      ASSERT_TRUE(Press("buyLaboratoryButton")) << what;
      EXPECT_EQ(m.GetIsFleeingStickmanActivated(), c.fleeing) << what;
    }
  }
}

// The same shop toggle played by the headless app from a script, per cohort: the events the
// local services write and the report's ad fields.
class HeadlessShopAds : public ::testing::Test {
 protected:
  // An empty data folder holding a returning player's store.
  void SeedReturningPlayer() {
    dir = test::FreshTestDir("game_flow");
    Log log;
    log.SetEchoToStderr(false);
    auto opened = KeyValueStore::Open(dir.string(), log);
    ASSERT_TRUE(opened.ok()) << opened.error;
    WriteKey(*opened.store, save_keys::kAtLeastOneKilled, 1);
  }
  nlohmann::json Run(const std::string& script, double seconds, const std::string& cohort) {
    test::HeadlessRun run;
    run.script = script;
    run.seconds = seconds;
    run.workDir = run.dataDir = dir;
    run.seed = 5;
    run.cohort = cohort;
    return test::PlayHeadless(run);
  }
  // The analytics lines of the run with this event name.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    std::ifstream in(dir / LocalPublisherServices::kEventsFileName);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("event", "") == name) found.push_back(j);
    }
    return found;
  }
  fs::path dir;
};

TEST_F(HeadlessShopAds, ShopToggleAndInterstitialArmingByCohort) {
  struct Case {
    const char* cohort;
    std::size_t interstitials;
    double timeSinceStartedGame;
  };
  // The 60-second cohort arms the countdown at start for a returning player and shows its
  // first interstitial on the scene's second frame, so closing the shop shows nothing; the
  // others show one on the first close only. Once one has completed, the first countdown stands
  // where it was (1.5 s into the game for the shop's).
  const Case cases[] = {
      {"", 1, 88.47},
      {"AB14 All AB 8 - Android", 1, 88.47},
      {"AB14 All AB New - iOS", 1, -0.03},
  };
  for (const Case& c : cases) {
    SeedReturningPlayer();
    const auto r =
        Run("1 press shopButton\n"
            "1.5 press ShopCloseButton\n"
            "2 press shopButton\n"
            "2.5 press ShopCloseButton\n",
            3.0, c.cohort);
    const auto requested = Events("interstitial_requested");
    ASSERT_EQ(requested.size(), c.interstitials) << c.cohort;
    for (const auto& e : requested) {
      EXPECT_EQ(e["type"], "Interstitial_Ad") << c.cohort;
      EXPECT_EQ(e["ignoreConditions"], true) << c.cohort;
    }
    EXPECT_EQ(Events("interstitial_shown").size(), c.interstitials) << c.cohort;
    const auto& f = r["fields"];
    EXPECT_EQ(f["canCountDown"], true) << c.cohort;
    EXPECT_EQ(f["AdAlreadyWatched"], c.interstitials > 0) << c.cohort;
    EXPECT_NEAR(f["timeSinceStartedGame"].get<double>(), c.timeSinceStartedGame, 0.01) << c.cohort;
    EXPECT_EQ(r["active"]["ShopUI"], false) << c.cohort;
    const auto& log = r["log"];
    const auto played = std::count(log.begin(), log.end(), "Interstitial successfully played.");
    EXPECT_EQ(static_cast<std::size_t>(played), c.interstitials) << c.cohort;
  }
}

// The timed interstitials and the banner as the local services record them: the 60-second
// cohort's returning player gets one on the scene's second frame (the run starts in "Main"); every
// play-scene load asks for one banner, the one after the end-of-game switch too, where the wiped
// store makes a new player whose first comes only after 60 s.
TEST_F(HeadlessShopAds, TimedInterstitialsAndOneBannerPerPlaySceneLoad) {
  SeedReturningPlayer();
  const auto r = Run("1 key w\n3 press SuccesCloseButton\n", 8.0, "AB14 All AB New - iOS");
  EXPECT_EQ(r["scene"], "Main_Cats");
  const auto banners = Events("banner_requested");
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_NEAR(banners[0]["gameSeconds"].get<double>(), 0.0, 1e-3);
  EXPECT_NEAR(banners[1]["gameSeconds"].get<double>(), 3.033, 1e-3);
  const auto asked = Events("interstitial_requested");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NEAR(asked[0]["gameSeconds"].get<double>(), 0.067, 1e-3);
  EXPECT_EQ(r["fields"]["AdAlreadyWatched"], true);
  EXPECT_NEAR(r["fields"]["timeLeftSinceLastAd"].get<double>(), 60.0 - 5.0, 0.1);
}

TEST_F(HeadlessShopAds, TheDefaultCohortsFirstTimedInterstitialComesAt90Seconds) {
  SeedReturningPlayer();
  Run("", 95.0, "");
  const auto asked = Events("interstitial_requested");
  ASSERT_EQ(asked.size(), 1u);
  // The scene is built before the run's first frame: 90 s and two frames.
  EXPECT_NEAR(asked[0]["gameSeconds"].get<double>(), 90.067, 1e-3);
  EXPECT_EQ(Events("interstitial_shown").size(), 1u);
}

// "ads card" plays the window's cards headless: the fever's double-up video opens a card that
// keeps the game's buttons from taps; closed after its 5 s it pays the fever again, closed
// early it pays nothing and the offer stays.
TEST_F(HeadlessShopAds, ARewardedCardPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    double closeAt;
    bool watched;
  };
  for (const Case c : {Case{16.0, false}, Case{19.0, true}}) {
    SCOPED_TRACE(c.closeAt);
    SeedReturningPlayer();
    const std::string close = std::to_string(c.closeAt);
    const auto r =
        Run("0 ads card\n"
            "1 call TargetManager.FeverButtonClicked\n"
            "13.5 press YesButtonDoubleUpFever\n"
            "14 press shopButton\n" +
                close + " press RewardedCloseButton\n",
            c.closeAt + 0.5, "");
    const auto& log = r["log"];
    auto logged = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    EXPECT_EQ(logged("script line 4: press: shopButton is covered by an ad or a panel over the "
                     "game"),
              1);
    EXPECT_EQ(r["active"]["ShopUI"], false);
    EXPECT_EQ(logged("Ad watched"), c.watched ? 1 : 0);
    EXPECT_EQ(logged("Ad skipped or unavailable"), c.watched ? 0 : 1);
    EXPECT_EQ(r["active"]["feverButton"], c.watched);
    EXPECT_EQ(r["active"]["FeverPopUp"], !c.watched);
    EXPECT_EQ(r["fields"]["adCard"], "None");
    EXPECT_EQ(r["active"]["RewardedCard"], false);
    const auto finished = Events("rewarded_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["placement"], "DoubleUpFeverButtonRV");
    EXPECT_EQ(finished[0]["watched"], c.watched);
  }
}

// The interstitial card: open from the second frame for a returning player of the 60-second
// cohort, no close button during its countdown, then closed by the player; the requests the
// repeating first countdown made meanwhile were not shown.
TEST_F(HeadlessShopAds, AnInterstitialCardClosesAfterItsCountdown) {
  SeedReturningPlayer();
  const auto open =
      Run("0 ads card\n2 press InterstitialCloseButton\n", 3.0, "AB14 All AB New - iOS");
  EXPECT_EQ(open["fields"]["adCard"], "Interstitial");
  EXPECT_EQ(open["active"]["InterstitialCard"], true);
  EXPECT_EQ(open["active"]["InterstitialCloseButton"], false);
  EXPECT_EQ(open["labels"]["InterstitialCountdownText"], "Close in 3");
  EXPECT_EQ(open["fields"]["AdAlreadyWatched"], false);

  SeedReturningPlayer();
  const auto closed =
      Run("0 ads card\n6 press InterstitialCloseButton\n", 7.0, "AB14 All AB New - iOS");
  EXPECT_EQ(closed["fields"]["adCard"], "None");
  EXPECT_EQ(closed["fields"]["AdAlreadyWatched"], true);
  const auto& log = closed["log"];
  EXPECT_EQ(std::count(log.begin(), log.end(), "Interstitial successfully played."), 1);
  EXPECT_EQ(Events("interstitial_requested").size(), 1u);
  const auto shown = Events("interstitial_shown");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(shown[0]["gameSeconds"].get<double>(), 6.0, 1e-3);
  EXPECT_GT(shown[0]["refusedWhileOpen"].get<int>(), 0);
}

// Privacy opens the services' consent panel over the game, with its two choices and a close
// button; the settings' badge switch hides the cross-promotion badge.
TEST_F(HeadlessShopAds, PrivacyShowsTheConsentPanelAndSettingsHidesTheBadge) {
  SeedReturningPlayer();
  const auto open = Run("1 press GDPRButton\n1.5 press shopButton\n", 2.0, "");
  EXPECT_EQ(open["active"]["ConsentPanel"], true);
  EXPECT_EQ(open["active"]["ShopUI"], false) << "the panel keeps taps from the game";
  EXPECT_EQ(open["active"]["CrossPromoBadge"], true);
  EXPECT_EQ(open["active"]["AdBanner"], true);

  SeedReturningPlayer();
  const auto after =
      Run("1 press GDPRButton\n2 press ConsentAdsButton\n2.5 press ConsentCloseButton\n"
          "3 press settingsButton\n3.2 press SettingsBadgeButton\n",
          4.0, "");
  EXPECT_EQ(after["active"]["ConsentPanel"], false);
  EXPECT_EQ(after["fields"]["adsPersonalised"], false);
  EXPECT_EQ(after["fields"]["analyticsShared"], true);
  EXPECT_EQ(after["active"]["CrossPromoBadge"], false);
  EXPECT_EQ(Events("consent_screen_opened").size(), 1u);
  const auto changed = Events("consent_changed");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["personalisedAds"], false);
  EXPECT_EQ(Events("consent_screen_closed").size(), 1u);
  EXPECT_EQ(Events("cross_promo_hidden").size(), 1u);
}

}  // namespace
}  // namespace pitfolk

/*
 * Plays the shop's upgrades through purchase, free grant and rewarded video, comparing currency,
 * level counts, production factors, labels and stored keys along the way. Where a saved game
 * matters, its keys are written before Start, which reads them. Currency is then set by hand, and
 * a level is taken by pressing a button by name or by calling a Buy or Add method. Outside the
 * rule table, a Frames call stands between a change of currency and a check of a button, because
 * the shop refreshes button states per frame. With videos, the press only files a request and
 * AnswerRewarded decides the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/economy/upgrades_manager.h"
#include "game/state/game_state.h"
#include "game/state/split_count.h"
#include "shop_fixture.h"

namespace pitfolk {
namespace {

class Upgrades : public testing::ShopFixture {
 protected:
  // Sets the field in memory only. The store keeps its old amount until the game saves, so a check
  // of the stored currency after a purchase proves that the purchase itself wrote it.
  void Currency(uint64_t c) { main->state->currency = c; }
  // Compares whole log lines, so a line that merely contains the text does not count.
  [[nodiscard]] bool Logged(const std::string& line) const {
    const auto& l = log.lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
};

// Holding exactly the price is not enough. With p the button stays off and the press is refused;
// with p + 1 the press goes through and leaves 1, both in memory and in the store.
TEST_F(Upgrades, UpgradesNeedStrictlyMoreThanTheirPrice) {
  Start();
  OpenShop();
  const uint64_t p = upgrades->productivityCouplePrice;
  Currency(p);
  Frames(1);
  EXPECT_FALSE(Interactable(upgrades->productivityCoupleButton));
  EXPECT_EQ(upgrades->productivityCouplePriceText->color, upgrades->priceColorInactive);
  EXPECT_FALSE(Press("productivityCoupleButton"));
  Currency(p + 1);
  Frames(1);
  EXPECT_TRUE(Interactable(upgrades->productivityCoupleButton));
  EXPECT_EQ(upgrades->productivityCouplePriceText->color, upgrades->priceColorActive);
  ASSERT_TRUE(Press("productivityCoupleButton"));
  EXPECT_EQ(main->state->currency, 1u);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), 1u);
  EXPECT_EQ(upgrades->justBoughtCouple, 1);
}

TEST_F(Upgrades, CoupleUpgradeDoublesProductionAndTheLine) {
  // Three couples at 1 per second each give the 3 that is stored as the production. Both keys must
  // agree before Start, since the upgrade works on from these figures.
  WriteKey(*store, save_keys::kCouplesOwned, 3);
  WriteKey(*store, save_keys::kNumStickmanInstantiatedPerSec, 3);
  Start();
  ASSERT_EQ(main->state->numStickmanInstantiatedPerSec, 3);
  Currency(1000000);
  upgrades->BuyUpgradeCouple();
  EXPECT_FLOAT_EQ(shop->coupleProductivity, 2.0f);
  EXPECT_FLOAT_EQ(StoredFloat(save_keys::kCoupleProductivity), 2.0f);
  // The upgrade raises the running total along with the factor: 3 couples * 2.0 = 6 per second.
  // The total is stored too, so a reload does not fall back to 3.
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 6);
  EXPECT_EQ(StoredInt(save_keys::kNumStickmanInstantiatedPerSec), 6);
  EXPECT_EQ(Text("infoTextCouplesOwned"), "3 couples = 6 HMN/SEC");
  EXPECT_EQ(upgrades->couplesUpgradesOwned, 1);
  EXPECT_EQ(StoredInt(save_keys::kCouplesUpgradesOwned), 1);
  EXPECT_EQ(upgrades->productivityCouplePrice, 200000u);
  EXPECT_EQ(Text("productivityCouplePriceText"), "200.0K");
}

// The production counts whole humans per laboratory, while the info line multiplies the unrounded
// factor. After two upgrades the factor is 28 * 1.4 = 39.2: production takes 39 * 5 = 195, the
// line shows 39.2 * 5 = 196. At 28 nothing is cut off, so 5 * 28 = 140 is exact.
TEST_F(Upgrades, TwoLaboratoryUpgradesCount195AndTheLineShows196) {
  WriteKey(*store, save_keys::kLaboratoriesOwned, 5);
  Start();
  Currency(100000000);
  upgrades->BuyUpgradeLaboratory();
  EXPECT_FLOAT_EQ(shop->laboratoryProductivity, 28.0f);
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 140);
  upgrades->BuyUpgradeLaboratory();
  EXPECT_FLOAT_EQ(shop->laboratoryProductivity, 39.2f);
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 195) << "39 per laboratory";
  EXPECT_EQ(Text("infoTextLaboratoriesOwned"), "5 labs = 196 HMN/SEC");
  EXPECT_EQ(upgrades->laboratoriesUpgradesOwned, 2);
}

// For the finger, a bought level multiplies by 1.1 but a granted one only by 1.01, so one of each
// gives 1.1 * 1.01 = 1.111. Both kinds raise the same level count. A granted couple or laboratory
// level gives the same factor as a bought one: 2.0 and 28.0.
TEST_F(Upgrades, FactorsForBuyingAndGranting) {
  Start();
  Currency(1000000000);
  upgrades->BuyUpgradeFinger();
  // The finger factor is a static member of Stickman, not a field of the shop like the other three
  // factors, so it does not go away with a shop object.
  EXPECT_FLOAT_EQ(Stickman::fingerProductivity, 1.1f);
  upgrades->AddUpgradeFinger();
  EXPECT_FLOAT_EQ(Stickman::fingerProductivity, 1.1f * 1.01f);
  EXPECT_FLOAT_EQ(StoredFloat(save_keys::kFingerProductivity), 1.1f * 1.01f);
  EXPECT_EQ(upgrades->fingerUpgradesOwned, 2);
  EXPECT_EQ(StoredInt(save_keys::kFingerUpgradesOwned), 2);

  upgrades->AddUpgradeFactory();
  EXPECT_FLOAT_EQ(shop->factoryProductivity, 110.0f);
  upgrades->AddUpgradeCouple();
  EXPECT_FLOAT_EQ(shop->coupleProductivity, 2.0f);
  upgrades->AddUpgradeLaboratory();
  EXPECT_FLOAT_EQ(shop->laboratoryProductivity, 28.0f);
}

TEST_F(Upgrades, GrantsTakeNothingAndLeaveTheFlags) {
  Start();
  Currency(1000000000);
  upgrades->BuyUpgradeFactory();
  ASSERT_EQ(upgrades->justBoughtFactory, 1);
  const uint64_t left = main->state->currency;
  // The grant leaves the flag at 1, as the purchase set it, so a pending free offer is not used
  // up. It does count as a level, and the next price is therefore the one for level 2.
  upgrades->AddUpgradeFactory();
  EXPECT_EQ(main->state->currency, left);
  EXPECT_EQ(upgrades->justBoughtFactory, 1);
  EXPECT_EQ(upgrades->factoriesUpgradesOwned, 2);
  EXPECT_EQ(upgrades->productivityFactoryPrice, PriceFormula::Price(5000000, 1.5f, 2));
}

TEST_F(Upgrades, PaidFlagsSurviveARestart) {
  Start();
  Currency(1000000000);
  upgrades->BuyUpgradeCouple();
  upgrades->BuyUpgradeFinger();
  // Clears the flag after the purchase had set it, so that the stored 0 comes from the field's
  // value at the restart and not from what the purchase wrote.
  upgrades->justBoughtFinger = 0;
  // Only a flag of exactly 1 is kept as paid: the 3 set here ends up as 0 in the store.
  upgrades->justBoughtLabo = 3;
  Restart();
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtCoupleSpeedUp), 1);
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtFingerSpeedUp), 0);
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtLaboSpeedUp), 0);
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtFactorySpeedUp), 0);
  EXPECT_EQ(upgrades->justBoughtCouple, 1);
  EXPECT_EQ(upgrades->justBoughtFinger, 0);
  EXPECT_EQ(upgrades->couplesUpgradesOwned, 1);
}

TEST_F(Upgrades, AutoJumpLabelIsFixedAndAPurchaseWithExactlyItsPriceLeavesZero) {
  WriteKey(*store, save_keys::kAutoJumpPrice, 12345);
  Start();
  // The label shows 30.0K whatever the store says, while the price field takes the stored 12345.
  EXPECT_EQ(Text("autoJumpText"), "30.0K");
  EXPECT_EQ(upgrades->autoJumpPrice, 12345);
  // Leaves the shop's scene before the store is wiped, so the next Start builds a new shop that
  // finds no keys and falls back to the price of 30000.
  platform.scenes.LoadSceneNow("Empty");
  store->DeleteAll();
  Start();
  OpenShop();
  EXPECT_EQ(upgrades->autoJumpPrice, 30000);
  Currency(29999);
  Frames(1);
  EXPECT_FALSE(Interactable(upgrades->AutoJumpButton));
  // Called directly, past the disabled button: the method checks the currency itself and takes
  // nothing at 29999.
  upgrades->BuyAutoJumpButton();
  EXPECT_EQ(main->state->currency, 29999u);
  // Unlike the productivity upgrades, this purchase accepts the exact price, so 30000 leaves 0.
  Currency(30000);
  Frames(1);
  EXPECT_TRUE(Interactable(upgrades->AutoJumpButton));
  EXPECT_EQ(upgrades->autoJumpText->color, upgrades->priceColorActive);
  ASSERT_TRUE(Press("AutoJumpButton"));
  EXPECT_EQ(main->state->currency, 0u);
  EXPECT_EQ(StoredInt(save_keys::kAutoJumpBought), 1);
  EXPECT_FALSE(upgrades->AutoJumpButton->gameObject().activeSelf());
  EXPECT_EQ(upgrades->autoJumpBought, 0) << "the field follows the store at the next restore";
  Restart();
  EXPECT_EQ(upgrades->autoJumpBought, 1);
  EXPECT_FALSE(upgrades->AutoJumpButton->gameObject().activeSelf());
}

TEST_F(Upgrades, FreeOfferCycleWithAWatchedVideo) {
  Start();
  OpenShop();
  GameObject* marker = upgrades->FreePurchaseUpgradeCouple;
  Currency(50001);
  Frames(1);
  EXPECT_FALSE(marker->activeSelf()) << "a fresh game has no offers";
  // The first couple level costs 50000, so 50001 is the least that buys it, and the 1 left over
  // cannot pay for the next level. That is the state in which a free offer appears.
  ASSERT_TRUE(Press("productivityCoupleButton"));
  ASSERT_EQ(main->state->currency, 1u);

  // Paid level, next one unaffordable: the marker shows and the button stays pressable.
  Frames(1);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(Interactable(upgrades->productivityCoupleButton));
  EXPECT_EQ(upgrades->productivityCouplePriceText->color, upgrades->priceColorInactive);

  ASSERT_TRUE(Press("productivityCoupleButton"));
  EXPECT_EQ(ads->categoryFreeUpgrade, "CoupleSpeedUp");
  // Comparing the whole list also proves that the press asked for one video and no more.
  ASSERT_EQ(services.placements, std::vector<std::string>{"FreeUpgradeRV"});
  EXPECT_EQ(upgrades->couplesUpgradesOwned, 1) << "nothing before the video ends";

  services.AnswerRewarded(true);
  EXPECT_TRUE(Logged("Ad watched"));
  EXPECT_EQ(upgrades->couplesUpgradesOwned, 2);
  EXPECT_EQ(main->state->currency, 1u) << "granted free";
  // The grant uses up the paid flag, so the offer ends here. The watch flag is also down again,
  // ready for the next cycle.
  EXPECT_EQ(upgrades->justBoughtCouple, 0);
  EXPECT_FALSE(upgrades->justWatchAdCouple);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FLOAT_EQ(shop->coupleProductivity, 4.0f);

  // No new offer until the next paid level.
  Frames(2);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(Interactable(upgrades->productivityCoupleButton));
}

TEST_F(Upgrades, FreeOfferCycleWithASkippedVideo) {
  Start();
  OpenShop();
  // 50010 is well above the finger's first price; the 10 set after the purchase then makes the
  // second level unaffordable, which brings up the offer.
  Currency(5001 * 10);
  upgrades->BuyUpgradeFinger();
  Currency(10);
  Frames(1);
  GameObject* marker = upgrades->FreePurchaseUpgradeFinger;
  ASSERT_TRUE(marker->activeSelf());
  ASSERT_TRUE(Press("productivityFingerButton"));
  EXPECT_EQ(ads->categoryFreeUpgrade, "FingerSpeedUp");
  services.AnswerRewarded(false);
  EXPECT_TRUE(Logged("Ad skipped or unavailable"));
  EXPECT_EQ(upgrades->fingerUpgradesOwned, 1);
  // A skipped video keeps the paid flag, which is why the marker is still there a frame later.
  // Level and factor stay as the purchase left them.
  EXPECT_EQ(upgrades->justBoughtFinger, 1);
  EXPECT_FLOAT_EQ(Stickman::fingerProductivity, 1.1f);
  Frames(1);
  EXPECT_TRUE(marker->activeSelf()) << "the offer stays";
}

TEST_F(Upgrades, AWatchedVideoGrantsTheLevelFreeEvenWhenTheCurrencyNowCoversThePrice) {
  Start();
  OpenShop();
  Currency(500001);
  upgrades->BuyUpgradeLaboratory();
  Currency(0);
  Frames(1);
  ASSERT_TRUE(upgrades->FreePurchaseUpgradeLaboratory->activeSelf());
  ASSERT_TRUE(Press("productivityLaboratoryButton"));
  // The currency rises between request and answer. The reward must not go down the paid path
  // merely because the price is now covered, or the player would pay for a level already earned.
  Currency(2000000);
  services.AnswerRewarded(true);
  EXPECT_EQ(upgrades->laboratoriesUpgradesOwned, 2);
  EXPECT_EQ(main->state->currency, 2000000u) << "the video paid for the level";
  EXPECT_EQ(upgrades->justBoughtLabo, 0);
  EXPECT_FALSE(upgrades->justWatchAdLabo);
}

TEST_F(Upgrades, PressesWhileTheFreeVideoIsOnItsWayAskForNoOtherVideo) {
  Start();
  OpenShop();
  Currency(50001);
  upgrades->BuyUpgradeCouple();
  Frames(1);
  ASSERT_TRUE(upgrades->FreePurchaseUpgradeCouple->activeSelf());
  // The offer stays visible while the answer is pending, so the button can still be pressed; the
  // second and third press must not file requests of their own.
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(Press("productivityCoupleButton"));
    Frames(1);
  }
  EXPECT_EQ(services.placements.size(), 1u);
  services.AnswerRewarded(true);
  EXPECT_EQ(upgrades->couplesUpgradesOwned, 2) << "one video, one level";

  // A skipped answer frees the offer for a new request.
  upgrades->BuyUpgradeCouple();
  // With 1 left and the paid flag used up, the call just above neither buys a level nor asks for a
  // video. Only the next paid level opens a new offer.
  ASSERT_TRUE(upgrades->couplesUpgradesOwned == 2);
  Currency(upgrades->productivityCouplePrice + 1);
  upgrades->BuyUpgradeCouple();
  Currency(0);
  Frames(1);
  ASSERT_TRUE(upgrades->FreePurchaseUpgradeCouple->activeSelf());
  ASSERT_TRUE(Press("productivityCoupleButton"));
  services.AnswerRewarded(false);
  ASSERT_TRUE(Press("productivityCoupleButton"));
  // One request from the first offer, one that was skipped, and one made after the skip.
  EXPECT_EQ(services.placements.size(), 3u);
}

// The ads hold the free video's reward and answer, and the services may answer after the shop
// that asked is gone: both then do nothing (make test-asan catches a use of the gone shop).
TEST_F(Upgrades, AFreeVideoAnsweredAfterItsShopIsGoneDoesNothing) {
  Start();
  Scene& scene = platform.scenes.activeScene();
  GameObject& other = scene.CreateObject("GoneUpgrades");
  // A second manager beside the fixture's own, with none of its fields connected. It exists only
  // to hand out the two callbacks and then be destroyed.
  UpgradesManager& gone = other.AddComponent<UpgradesManager>();
  const auto reward = gone.FreeUpgradeReward();
  const auto answered = gone.FreeUpgradeAnswered();
  scene.Destroy(other);
  Frames(1);
  // Makes sure the surviving manager is the one checked below, so a reward that reached the wrong
  // shop would show up as a level.
  ASSERT_EQ(scene.FindFirstComponent<UpgradesManager>(), upgrades);
  answered();
  // Uses a category that does pay in a living shop, so the unchanged count is due to the missing
  // shop and not to an unknown name.
  reward("CoupleSpeedUp");
  EXPECT_EQ(upgrades->couplesUpgradesOwned, 0);
  EXPECT_FLOAT_EQ(shop->coupleProductivity, 1.0f);
}

TEST_F(Upgrades, PaidFlagsOfBothShopsAreStoredWhenTheGameGoesToTheBackground) {
  Start();
  OpenShop();
  // 50000 goes to the upgrade, and the 1001 left covers the shop's own couple. Both managers have
  // a field named justBoughtCouple, each saved under its own key.
  Currency(50001 + 1000);
  upgrades->BuyUpgradeCouple();
  shop->BuyCoupleButton();
  ASSERT_EQ(upgrades->justBoughtCouple, 1);
  ASSERT_EQ(shop->justBoughtCouple, 1);
  // The loss of focus is only queued here; the next frame handles it and writes the flags.
  loop.QueueFocus(false);
  Frames(1);
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtCoupleSpeedUp), 1);
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtCouple), 1);

  // The phone ends the app in the background, with no quit: the earned offer is still there.
  Currency(0);
  platform.scenes.LoadSceneNow("Empty");
  Start();
  EXPECT_EQ(upgrades->justBoughtCouple, 1);
  Frames(1);
  EXPECT_TRUE(upgrades->FreePurchaseUpgradeCouple->activeSelf());
}

// The marker needs a paid level, no grant under way and less currency than the price. The button
// works with the marker or with more than the price. At exactly the price neither holds: 1000 with
// a paid level shows no marker and cannot be pressed. The rule is called directly, with no frame
// in between that would recompute it.
TEST_F(Upgrades, ButtonRuleTable) {
  Start();
  struct Case {
    uint64_t currency;
    int32_t paid;
    bool freeGrant;
    bool marker;
    bool interactable;
  };
  const uint64_t p = 1000;
  const Case cases[] = {
      {999, 0, true, false, false},   {999, 1, true, false, false},  {999, 1, false, true, true},
      {1000, 1, false, false, false}, {1001, 1, false, false, true}, {1001, 0, true, false, true},
      {1000, 0, false, false, false}, {999, 0, false, false, false},
  };
  for (const Case& c : cases) {
    Currency(c.currency);
    upgrades->CheckButtonsInteractable(p, upgrades->productivityFactoryPriceText,
                                       upgrades->FreePurchaseUpgradeFactory,
                                       upgrades->productivityFactoryButton, c.paid, c.freeGrant);
    SCOPED_TRACE(::testing::Message()
                 << "currency " << c.currency << " paid " << c.paid << " free " << c.freeGrant);
    EXPECT_EQ(upgrades->FreePurchaseUpgradeFactory->activeSelf(), c.marker);
    EXPECT_EQ(upgrades->productivityFactoryButton->interactable, c.interactable);
    // A button that works only because of the free offer keeps the inactive price colour, since
    // the price itself is still out of reach.
    const bool active = c.interactable && !c.marker;
    EXPECT_EQ(upgrades->productivityFactoryPriceText->color,
              active ? upgrades->priceColorActive : upgrades->priceColorInactive);
  }
}

// Categories are matched exactly, capital letters included, so "couplespeedup" pays no more than
// an invented name does.
TEST_F(Upgrades, AnUnknownCategoryPaysNothing) {
  Start();
  upgrades->OnFreeUpgradeWatched("SpaceshipSpeedUp");
  upgrades->OnFreeUpgradeWatched("couplespeedup");
  EXPECT_EQ(upgrades->couplesUpgradesOwned, 0);
  EXPECT_FALSE(upgrades->justWatchAdCouple);
}

TEST_F(Upgrades, FasterLevelCohortPricesAndTheNextLevelFollowTheCohort) {
  // Set before Start, because the prices are already the cohort's when the shop has started.
  services.cohort = "AB9 Faster Level - Android";
  Start();
  EXPECT_EQ(upgrades->productivityFingerPrice, 5000u);
  Currency(100000);
  upgrades->BuyUpgradeFinger();
  upgrades->BuyUpgradeFinger();
  EXPECT_EQ(upgrades->productivityFingerPrice, 8449u);
  // Below the range that is shortened with a K, the label prints the price in full.
  EXPECT_EQ(Text("productivityFingerPriceText"), "8449");
}

}  // namespace
}  // namespace pitfolk

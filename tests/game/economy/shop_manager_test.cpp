/*
 * Drives the building shop inside a small running scene and checks its fields, its labels and what
 * it leaves in the store. What a test wants restored goes into the store before Start, which
 * builds the scene and runs its first frame; currency and counters are set afterwards, since that
 * frame restores them. Purchases go either through Press, which respects the button's state, or
 * straight to the shop's operations, which must check the price themselves. Time moves only when a
 * test runs frames, so delays and tweens are stepped exactly. The last group checks the shop
 * together with the cohort, the fleeing schedule and the controller's shop button.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/vec3.hpp>

#include "game/economy/shop_manager.h"
#include "game/state/game_state.h"
#include "game/state/split_count.h"
#include "shop_fixture.h"

namespace pitfolk {
namespace {

class Shop : public testing::ShopFixture {
 protected:
  // The controller's first frame restores the currency from the store; a test sets it after.
  void Currency(uint64_t c) { main->state->currency = c; }
  // Reads the saved amount rather than the live one, so a purchase that changes only memory fails.
  // The currency is 64-bit and is loaded through SplitCount, unlike the plain integer keys.
  [[nodiscard]] uint64_t StoredCurrency() const {
    return SplitCount::Load(*store, save_keys::kCurrency);
  }
};

// The counts and flags must be in the store before Start, because the shop reads them while the
// scene comes up.
TEST_F(Shop, RestoreReadsCountsProductivitiesAndFlagsAndWritesTheLines) {
  WriteKey(*store, save_keys::kCouplesOwned, 3);
  WriteKey(*store, save_keys::kLaboratoriesOwned, 5);
  WriteKey(*store, save_keys::kLaboratoryProductivity, 39.2f);
  WriteKey(*store, save_keys::kAlreadyBoughtItem, 1);
  WriteKey(*store, save_keys::kJustBoughtLabo, 1);
  Start();
  EXPECT_EQ(shop->couplesOwned, 3);
  EXPECT_EQ(shop->alreadyBoughtItem, 1);
  EXPECT_EQ(shop->justBoughtLabo, 1);
  EXPECT_EQ(shop->justBoughtCouple, 0);
  EXPECT_EQ(Text("infoTextCouplesOwned"), "3 couples = 3 HMN/SEC");
  // 5 laboratories at the stored 39.2 make 196. The couples line above has no stored productivity
  // and uses the default of 1.
  EXPECT_EQ(Text("infoTextLaboratoriesOwned"), "5 labs = 196 HMN/SEC");
  EXPECT_EQ(Text("infoTextFactoriesOwned"), "0 factories = 0 HMN/SEC");
  // The production rate is the controller's to restore, not recomputed here.
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 0);
}

// The building names follow the scene name kept in the store, not the scene that is loaded, which
// is still "Main" here. A count of zero takes the plural.
TEST_F(Shop, TheOtherSceneNamesItsBuildingsItsOwnWay) {
  WriteKey(*store, save_keys::kSceneName, "Main_Cats");
  WriteKey(*store, save_keys::kFactoriesOwned, 2);
  Start();
  EXPECT_EQ(Text("infoTextCouplesOwned"), "0 nurseries = 0 HMN/SEC");
  EXPECT_EQ(Text("infoTextLaboratoriesOwned"), "0 incubators = 0 HMN/SEC");
  EXPECT_EQ(Text("infoTextFactoriesOwned"), "2 mills = 200 HMN/SEC");
}

TEST_F(Shop, BuildingsAreAffordableAtEqualityAndThePurchaseLeavesZero) {
  Start();
  OpenShop();
  // One short of the price is the last amount that must be refused; the exact price further down
  // is the first that must pass.
  Currency(shop->couplePrice - 1);
  // The button and the price colour follow the currency on a frame, so one has to run before they
  // are read.
  Frames(1);
  EXPECT_FALSE(Interactable(shop->buyCoupleButton));
  EXPECT_EQ(shop->couplePriceText->color, shop->priceColorInactive);
  EXPECT_FALSE(Press("buyCoupleButton"));

  Currency(shop->couplePrice);
  Frames(1);
  EXPECT_TRUE(Interactable(shop->buyCoupleButton));
  EXPECT_EQ(shop->couplePriceText->color, shop->priceColorActive);
  EXPECT_FALSE(Interactable(shop->buyLaboratoryButton));
  ASSERT_TRUE(Press("buyCoupleButton"));
  EXPECT_EQ(main->state->currency, 0u);
  // The payment is already in the store right after the press, without waiting for a quit.
  EXPECT_EQ(StoredCurrency(), 0u);
  EXPECT_EQ(main->state->currencyText->text, "0");
}

// Calls the operation directly, past the button that would have ignored the tap, so the price
// check inside the operation is what is tested.
TEST_F(Shop, AnUnaffordablePressDoesNothing) {
  Start();
  Currency(10);
  shop->BuyFactoryButton();
  EXPECT_EQ(main->state->currency, 10u);
  EXPECT_EQ(shop->factoriesOwned, 0);
  EXPECT_EQ(shop->alreadyBoughtItem, 0);
  EXPECT_EQ(StoredInt(save_keys::kAlreadyBoughtItem), 0);
}

TEST_F(Shop, BuyingACoupleStoresEverythingItChanges) {
  WriteKey(*store, save_keys::kCoupleProductivity, 2.5f);
  Start();
  Currency(1000);
  // Set after Start, so the restore does not overwrite it. The purchase must add to this 7 rather
  // than recompute the rate from the one couple owned, which would give 2.
  main->state->numStickmanInstantiatedPerSec = 7;
  const uint64_t price = shop->couplePrice;
  shop->BuyCoupleButton();
  EXPECT_EQ(main->state->currency, 1000 - price);
  EXPECT_EQ(StoredCurrency(), 1000 - price);
  EXPECT_EQ(shop->justBoughtCouple, 1);
  EXPECT_EQ(StoredInt(save_keys::kAlreadyBoughtItem), 1);
  EXPECT_EQ(StoredInt(save_keys::kCouplesOwned), 1);
  // The rate grows by the truncated productivity.
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 9);
  EXPECT_EQ(StoredInt(save_keys::kNumStickmanInstantiatedPerSec), 9);
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSecText->text, "9");
  // One building takes the singular, and 1 times 2.5 is cut to 2.
  EXPECT_EQ(Text("infoTextCouplesOwned"), "1 couple = 2 HMN/SEC");
  // The next price is worked out from the new count of 1, so it rises as soon as the couple is
  // bought.
  EXPECT_EQ(shop->couplePrice, PriceFormula::Price(80, 1.15f, 1));
  EXPECT_EQ(Text("couplePriceText"), std::to_string(shop->couplePrice));
}

// The frame after setting the currency is needed: Press goes through the button, which has to
// become interactable first.
TEST_F(Shop, FirstCoupleHidesTheShopForOneSecondAndShowsTheBuildingOnce) {
  Start();
  OpenShop();
  Currency(100000);
  Frames(1);
  ASSERT_TRUE(Press("buyCoupleButton"));
  EXPECT_EQ(StoredInt(save_keys::kCoupleBought), 1);
  EXPECT_FALSE(shopUI->activeSelf());
  EXPECT_TRUE(spawner->buildings[0]->activeSelf()) << "the spawner shows the first building";
  EXPECT_FALSE(spawner->buildings[1]->activeSelf());
  // At 30 frames a second this is 27 frames, just short of the second; the 6 that follow bring it
  // to 33, just past it.
  Seconds(0.9f);
  EXPECT_FALSE(shopUI->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(shopUI->activeSelf());

  // The second couple does none of this.
  ASSERT_TRUE(Press("buyCoupleButton"));
  // The stored first-couple flag is already 1, so the shop is not hidden again, although the
  // purchase itself goes through.
  EXPECT_TRUE(shopUI->activeSelf());
  EXPECT_EQ(StoredInt(save_keys::kCoupleBought), 1);
  EXPECT_EQ(shop->couplesOwned, 2);
}

// The first building of a kind hides the shop for a second; only a shop that was open comes back.
// A couple won on the wheel must not open the shop over the wheel's result.
TEST_F(Shop, AFirstBuildingBringsTheShopBackOnlyIfItWasOpen) {
  // One way of getting a first building, and whether the shop was open beforehand; the same flag
  // is also the state expected once the second has passed.
  struct Case {
    const char* how;
    bool shopOpen;
    // A plain function, not a member pointer: UBSan reads `shop->*member` as a null access.
    void (*acquire)(ShopManager&);
  };
  const auto buyFactory = [](ShopManager& s) { s.BuyFactoryButton(); };
  const Case cases[] = {
      {"a factory bought with the shop open", true, buyFactory},
      {"a factory bought with the shop closed", false, buyFactory},
      {"a couple won on the wheel", false, [](ShopManager& s) { s.AddCouple(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Without an empty store, the factory of the first case would be restored and the second case
    // would no longer be a first acquisition.
    store->DeleteAll();
    Start();
    shopUI->SetActive(c.shopOpen);
    Currency(100000);
    c.acquire(*shop);
    EXPECT_FALSE(shopUI->activeSelf());
    Seconds(1.1f);
    EXPECT_EQ(shopUI->activeSelf(), c.shopOpen);
  }
}

// Despite its name, firstFactoryBoughtEvent is raised by the laboratory. The listener notes the
// shop's state at the moment of the call, which fixes the order: first the event, then the hiding.
TEST_F(Shop, FirstLaboratoryBoughtRaisesTheEventOnceAndGrantedOnesNever) {
  Start();
  int raised = 0;
  // Starts as true so that an event that never fires also fails the order check.
  bool shopHiddenWhenRaised = true;
  shop->firstFactoryBoughtEvent.push_back([&] {
    ++raised;
    shopHiddenWhenRaised = !shopUI->activeSelf();
  });
  shopUI->SetActive(true);
  Currency(1000000);
  shop->BuyLaboratoryButton();
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(shopHiddenWhenRaised) << "raised before the shop is hidden";
  EXPECT_EQ(StoredInt(save_keys::kLaboratoryBought), 1);
  shop->BuyLaboratoryButton();
  shop->AddLaboratory();
  EXPECT_EQ(raised, 1);
  // Two bought and one granted: all three count as owned, but only the first raised the event.
  EXPECT_EQ(shop->laboratoriesOwned, 3);
}

// The grant uses up the first-laboratory flag without raising the event, so the purchase after it
// is no longer a first one and stays silent too.
TEST_F(Shop, AGrantedFirstLaboratoryRaisesNothingAndNeitherDoesALaterBoughtOne) {
  Start();
  int raised = 0;
  shop->firstFactoryBoughtEvent.push_back([&] { ++raised; });
  shop->AddLaboratory();
  EXPECT_EQ(StoredInt(save_keys::kLaboratoryBought), 1);
  Currency(1000000);
  shop->BuyLaboratoryButton();
  EXPECT_EQ(raised, 0);
}

TEST_F(Shop, AGrantCountsAsTheFirstCoupleButLeavesThePulseGoing) {
  Start();
  Currency(5);
  shopUI->SetActive(true);
  shop->AddCouple();
  EXPECT_EQ(main->state->currency, 5u) << "no payment";
  EXPECT_EQ(shop->couplesOwned, 1);
  EXPECT_EQ(StoredInt(save_keys::kCoupleBought), 1);
  // A grant sets the flag for the first couple but not the one for having bought something. The
  // pulse looks at the second, which is why it can still start below.
  EXPECT_EQ(shop->alreadyBoughtItem, 0);
  EXPECT_EQ(StoredInt(save_keys::kAlreadyBoughtItem), 0);
  EXPECT_EQ(shop->justBoughtCouple, 0);
  EXPECT_FALSE(shopUI->activeSelf()) << "the first acquisition hides the shop for a second";
  EXPECT_TRUE(spawner->buildings[0]->activeSelf());
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 1);

  main->state->numStickmanKilled = 400;
  Frames(1);
  EXPECT_TRUE(shop->alreadyDone) << "nothing bought: the pulse starts";
}

// The flag records that a factory was once paid for; a later grant must neither clear it nor set
// it anew.
TEST_F(Shop, GrantsFromTheWheelLeaveThePaidFlags) {
  Start();
  Currency(100000);
  shop->BuyFactoryButton();
  ASSERT_EQ(shop->justBoughtFactory, 1);
  shop->AddFactory();
  EXPECT_EQ(shop->justBoughtFactory, 1);
  EXPECT_EQ(shop->factoriesOwned, 2);
  // Factories: the rate grows before the count, both by the default productivity of 100.
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 200);
  EXPECT_EQ(Text("infoTextFactoriesOwned"), "2 factories = 200 HMN/SEC");
}

// With the ad flag set, an operation that cannot be paid gives the building for nothing and clears
// the flag, so one flag is worth one building.
TEST_F(Shop, TheFreeGrantFlagGivesOneBuildingWhenTheCurrencyFallsShort) {
  Start();
  Currency(3);
  shop->BuyCoupleButton();
  EXPECT_EQ(shop->couplesOwned, 0) << "no flag: nothing";
  shop->justWatchAdCouple = true;
  shop->BuyCoupleButton();
  EXPECT_EQ(shop->couplesOwned, 1);
  EXPECT_EQ(main->state->currency, 3u);
  EXPECT_EQ(shop->justBoughtCouple, 0);
  EXPECT_FALSE(shop->justWatchAdCouple);
  // Unlike AddCouple, this free building counts as having bought something, so it does stop the
  // pulse; only the paid flag stays 0.
  EXPECT_EQ(shop->alreadyBoughtItem, 1);

  // With the flag set and enough currency, it is an ordinary paid purchase.
  Currency(100000);
  shop->justWatchAdLabo = true;
  const uint64_t price = shop->laboratoryPrice;
  shop->BuyLaboratoryButton();
  EXPECT_EQ(main->state->currency, 100000 - price);
  EXPECT_EQ(shop->justBoughtLabo, 1);
  // The flag is cleared by a paid purchase as well, so it cannot be kept for a later free
  // building.
  EXPECT_FALSE(shop->justWatchAdLabo);
}

// The count is tried on both sides of the limit: 399 for two frames gives no tween, and 400 starts
// one on the next frame.
TEST_F(Shop, PulseStartsAtFourHundredHumansOnlyWhileNothingIsBought) {
  Start();
  main->state->numStickmanKilled = 399;
  Frames(2);
  EXPECT_FALSE(shop->alreadyDone);
  EXPECT_EQ(platform.tweens.countOn(*shopButton), 0u);
  main->state->numStickmanKilled = 400;
  Frames(1);
  EXPECT_TRUE(shop->alreadyDone);
  EXPECT_EQ(platform.tweens.countOn(*shopButton), 1u);
  Seconds(0.25f);
  // A quarter of a second in, the button must be clearly larger; half a second later it must be
  // below 1.15 again, so the scale swings instead of growing and staying there.
  EXPECT_GT(shopButton->transform().localScale().x, 1.05f);
  Seconds(0.5f);
  EXPECT_LT(shopButton->transform().localScale().x, 1.15f) << "back and forth";
  Seconds(3.0f);
  EXPECT_EQ(platform.tweens.countOn(*shopButton), 1u) << "one endless tween";
}

// A new player whose crowd has all fallen in, with nothing produced and nothing bought, has
// only the shop left: the hand points at it and it pulses, long before 400 humans.
TEST_F(Shop, WhenOnlyBuyingIsLeftTheHandPointsAtTheShopAndItPulses) {
  // A state of play and whether the hand should point at the shop in it.
  struct Case {
    const char* situation;
    uint64_t currency;
    int perSecond;
    int bought;
    bool agentOnField;
    bool pointed;
  };
  // The first row meets all the conditions; each later row breaks just one of them, so a failure
  // names the condition that is not being checked.
  const Case cases[] = {
      {"field empty, a couple affordable", 150, 0, 0, false, true},
      {"a couple not yet affordable", 60, 0, 0, false, false},
      {"something produces", 150, 3, 0, false, false},
      {"already bought once", 150, 0, 1, false, false},
      {"agents still on the field", 150, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    // Written in each round, zero included, because the store is not cleared between rounds and
    // would otherwise carry the 1 of an earlier row into the next.
    WriteKey(*store, save_keys::kAlreadyBoughtItem, c.bought);
    Start();
    // The agent lives on the stack and the controller's list holds only its address, so the list
    // has to be emptied before the round ends.
    Stickman agent;
    main->state->listStickmanInGame.clear();
    if (c.agentOnField) main->state->listStickmanInGame.push_back(&agent);
    // 151 is below the 400 that starts the other pulse, so a tween counted here comes from the
    // hint.
    main->state->numStickmanKilled = 151;
    main->state->currency = c.currency;
    main->state->numStickmanInstantiatedPerSec = c.perSecond;
    Frames(2);
    EXPECT_EQ(shopHint->activeSelf(), c.pointed) << c.situation;
    EXPECT_EQ(platform.tweens.countOn(*shopButton), c.pointed ? 1u : 0u) << c.situation;
    EXPECT_FALSE(shop->alreadyDone) << c.situation << ": the pulse at 400 is still to come";
    if (c.pointed) {
      // The shop open: the hand has done its work there.
      OpenShop();
      Frames(1);
      EXPECT_FALSE(shopHint->activeSelf()) << c.situation;
      shopUI->SetActive(false);
    }
    main->state->listStickmanInGame.clear();
  }
}

// The hint for a player who can only buy pulses the button on its own: a returning player below
// 400 humans who opened the shop and bought nothing still gets the pulse at 400.
TEST_F(Shop, TheBuyingHintLeavesThePulseAtFourHundredToCome) {
  Start();
  // The hint needs an empty field, so agents that may have come with the first frame are taken out
  // of the list.
  main->state->listStickmanInGame.clear();
  main->state->numStickmanKilled = 151;
  Currency(150);
  Frames(2);
  ASSERT_TRUE(shopHint->activeSelf());
  ASSERT_EQ(platform.tweens.countOn(*shopButton), 1u) << "the hint pulses the button";
  EXPECT_FALSE(shop->alreadyDone);

  // Opened, looked at, closed without buying: the button settles and stays still.
  main->OnShopButtonClicked();
  Seconds(0.2f);
  main->OnShopButtonClicked();
  Seconds(1.0f);
  EXPECT_EQ(platform.tweens.countOn(*shopButton), 0u);
  EXPECT_EQ(shopButton->transform().localScale(), glm::vec3(1.0f));

  // Adds 249 to the 151 already counted, which lands exactly on 400.
  main->state->UpdateUI(249);
  ASSERT_EQ(main->state->numStickmanKilled, 400u);
  Frames(1);
  EXPECT_TRUE(shop->alreadyDone);
  EXPECT_EQ(platform.tweens.countOn(*shopButton), 1u);
  Seconds(0.25f);
  EXPECT_GT(shopButton->transform().localScale().x, 1.05f) << "the pulse at 400 runs";
}

// "x10" and "Max" buy one unit at a time through the buy operation, each at its own price,
// and stop where the currency no longer covers the next one: the same as that many presses.
TEST_F(Shop, BulkBuysEqualSinglePressesUntilTheMoneyRunsOut) {
  // A starting sum and a limit for one bulk purchase, with the number of units it should give.
  struct Case {
    uint64_t currency;
    int most;
    int expected;  // -1: whatever the money covers, fewer than `most`
  };
  // Plenty of money stops at the limit of ten, 1000 runs out before either limit, and 50 does not
  // cover the first couple, so nothing is bought.
  const Case cases[] = {{100000000, ShopManager::kBulkTen, ShopManager::kBulkTen},
                        {1000, ShopManager::kBulkTen, -1},
                        {1000, ShopManager::kBulkMax, -1},
                        {50, ShopManager::kBulkMax, 0}};
  for (const Case& c : cases) {
    store->DeleteAll();
    Start();
    main->state->currency = c.currency;
    // Kind 0 is the couple. The result is the number of units really bought, which the second half
    // of the loop repeats one by one.
    const int bought = shop->BuyUnits(0, c.most);
    const uint64_t left = main->state->currency;
    if (c.expected >= 0) {
      EXPECT_EQ(bought, c.expected) << c.currency;
    } else {
      EXPECT_GT(bought, 1) << c.currency;
      EXPECT_LT(bought, c.most) << c.currency;
      // What is left must be less than the next price, or the purchase stopped too early.
      EXPECT_LT(left, shop->couplePrice) << "stopped when short";
    }
    EXPECT_EQ(shop->couplesOwned, bought);
    EXPECT_EQ(StoredInt(save_keys::kCouplesOwned), bought);

    // Starts over from an empty store with the same sum, so the single presses begin at the same
    // first price and can be compared by the money left.
    store->DeleteAll();
    Start();
    main->state->currency = c.currency;
    for (int i = 0; i < bought; ++i) shop->BuyCoupleButton();
    EXPECT_EQ(main->state->currency, left) << "each unit at the price a single press pays";
  }
}

TEST_F(Shop, NoPulseOnceABuildingWasBoughtAndTheButtonSettlesAtOne) {
  WriteKey(*store, save_keys::kAlreadyBoughtItem, 1);
  Start();
  main->state->numStickmanKilled = 5000;
  // Leaves the button enlarged, as a pulse cut short would, so there is something to settle. The
  // single tween counted next brings it back to 1 and is no pulse.
  shopButton->transform().SetLocalScale(glm::vec3(1.2f));
  Frames(1);
  EXPECT_FALSE(shop->alreadyDone);
  EXPECT_EQ(platform.tweens.countOn(*shopButton), 1u);
  Seconds(0.2f);
  EXPECT_EQ(shopButton->transform().localScale(), glm::vec3(1.0f));
  // Once the scale is 1 again no settling tween may be started, or the button would get a new one
  // on frame after frame.
  Frames(10);
  EXPECT_EQ(platform.tweens.countOn(*shopButton), 0u) << "at rest, no new tweens";
}

TEST_F(Shop, TabsShowTheirPanelAndMarkTheirHeader) {
  Start();
  struct Case {
    std::function<void()> handler;
    GameObject* tab;
    GameObject* content;
  };
  // The handlers need a local copy of the pointer, as a lambda cannot capture a fixture member by
  // name.
  ShopManager* m = shop;
  // The build page comes last, so its handler has to switch away from another page and cannot pass
  // merely because that page was showing.
  const Case cases[] = {
      {[m] { m->OnStatsTabClicked(); }, m->statsTab, m->statsContent},
      {[m] { m->OnUpgradesTabClicked(); }, m->speedUpTab, m->speedUpContent},
      {[m] { m->OnBuildTabClicked(); }, m->buildTab, m->buildContent},
  };
  for (const Case& c : cases) {
    Button* header = c.tab->GetComponent<Button>();
    // An unusual value in a colour the tabs should not touch; it would be lost if a handler
    // replaced the whole colour set instead of the normal colour alone.
    header->colors.pressed = {0.1f, 0.2f, 0.3f, 1.0f};
    c.handler();
    for (GameObject* content : {shop->buildContent, shop->speedUpContent, shop->statsContent}) {
      EXPECT_EQ(content->activeSelf(), content == c.content) << content->name;
    }
    for (GameObject* tab : {shop->buildTab, shop->speedUpTab, shop->statsTab}) {
      const glm::vec4 expected = tab == c.tab ? glm::vec4(1.0f) : shop->normalColorTab;
      EXPECT_EQ(tab->GetComponent<Button>()->colors.normal, expected) << tab->name;
    }
    EXPECT_EQ(header->colors.pressed, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)) << "other colours kept";
  }
}

TEST_F(Shop, QuitStoresThePaidFlagsAndTheyComeBack) {
  Start();
  Currency(1000000);
  shop->BuyCoupleButton();
  // With no currency and the flag set, the factory is free: it counts as owned, but its paid flag
  // stays 0, and both must come back that way.
  shop->justWatchAdFactory = true;
  Currency(0);
  shop->BuyFactoryButton();
  shop->justBoughtLabo = 7;  // anything but 1 is stored as 0
  // Quitting writes the flags, and the scene is then built again on the same store. The fixture's
  // shop pointer now refers to the new shop, so the checks below read restored values.
  Restart();
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtCouple), 1);
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtFactory), 0);
  EXPECT_EQ(StoredInt(save_keys::kJustBoughtLabo), 0);
  EXPECT_EQ(shop->justBoughtCouple, 1);
  EXPECT_EQ(shop->couplesOwned, 1);
  EXPECT_EQ(shop->factoriesOwned, 1);
}

// The rate and the owned line round at different points, so they may differ by design; the test
// holds both results in place.
TEST_F(Shop, RateAgainstTheOwnedCountLineAfterFractionalUpgrades) {
  WriteKey(*store, save_keys::kLaboratoriesOwned, 5);
  Start();
  shop->laboratoryProductivity = 20.0f * 1.4f * 1.4f;
  ASSERT_FLOAT_EQ(shop->laboratoryProductivity, 39.2f);
  shop->UpdateStickmanPerSec();
  shop->UpdateStats();
  // The rate cuts the productivity to 39 before multiplying by 5, giving 195. The line multiplies
  // 39.2 by 5 first and cuts afterwards, giving 196.
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 195);
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSecText->text, "195");
  EXPECT_EQ(Text("infoTextLaboratoriesOwned"), "5 labs = 196 HMN/SEC");
}

// 1000 couples at 1.0e12 would make about 1.0e15 a second, far beyond a 32-bit integer, so the
// rate stops at the largest one. The line is not capped and shows the 64-bit product.
TEST_F(Shop, HugeProductivitiesHoldTheRateAtItsLimit) {
  WriteKey(*store, save_keys::kCouplesOwned, 1000);
  WriteKey(*store, save_keys::kCoupleProductivity, 1.0e12f);
  Start();
  shop->UpdateStickmanPerSec();
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, INT32_MAX);
  // The line takes the single-precision product.
  const auto product = static_cast<int64_t>(1.0e12f * 1000.0f);
  EXPECT_EQ(Text("infoTextCouplesOwned"), "1000 couples = " + std::to_string(product) + " HMN/SEC");
}

TEST_F(Shop, ScriptOperationsByName) {
  Start();
  Currency(100000);
  EXPECT_TRUE(shop->RunOperation("BuyCoupleButton"));
  EXPECT_TRUE(shop->RunOperation("AddFactory"));
  EXPECT_TRUE(shop->RunOperation("OnStatsTabClicked"));
  // An unknown name is reported by the result and otherwise ignored, so a caller can tell a
  // misspelt operation from one that ran.
  EXPECT_FALSE(shop->RunOperation("BuySpaceship"));
  EXPECT_EQ(shop->couplesOwned, 1);
  EXPECT_EQ(shop->factoriesOwned, 1);
  EXPECT_TRUE(shop->statsContent->activeSelf());
}

}  // namespace
}  // namespace pitfolk

namespace pitfolk {
namespace {

// Uses the bare fixture, as these tests set the controller's state directly and look at how the
// shop is wired to its neighbours.
class ShopAndController : public testing::ShopFixture {};

// The cohort is set before Start, as the wiring is decided while the scene comes up. From then on
// the first bought laboratory turns fleeing on through the shop's event.
TEST_F(ShopAndController, FleeingCohortsTurnTheEventOnWithTheFirstBoughtLaboratory) {
  services.cohort = "AB12 Special Guy - iOS";
  Start();
  EXPECT_FALSE(fleeing->GetIsFleeingStickmanActivated());
  EXPECT_FLOAT_EQ(fleeing->fleeingStickmanCurrentCooldown, 30.0f);
  main->state->currency = 100000;
  shop->BuyLaboratoryButton();
  EXPECT_TRUE(fleeing->GetIsFleeingStickmanActivated());
}

// No purchase happens here. The owned laboratory read from the store must be enough, since the
// first-purchase event cannot be relied on for a returning player.
TEST_F(ShopAndController, FleeingCohortsWithALaboratoryStartWithTheEventOn) {
  services.cohort = "AB15 All Except Fast Level - Android";
  WriteKey(*store, save_keys::kLaboratoriesOwned, 1);
  Start();
  EXPECT_TRUE(fleeing->GetIsFleeingStickmanActivated());
}

// Includes the empty cohort, which a player without an assignment would have.
TEST_F(ShopAndController, OtherCohortsNeverTurnItOn) {
  for (const char* cohort :
       {"", "AB9 Faster Level - iOS", "AB13 Moving Hole - iOS", "AB11 Fever X2 - Android"}) {
    services.cohort = cohort;
    Start();
    main->state->currency = 100000;
    shop->BuyLaboratoryButton();
    EXPECT_FALSE(fleeing->GetIsFleeingStickmanActivated()) << cohort;
    // Fleeing must be off because nothing listens to the event at all, not because a listener
    // chose to do nothing.
    EXPECT_TRUE(shop->firstFactoryBoughtEvent.empty()) << cohort;
    platform.scenes.LoadSceneNow("Empty");
    // Clears the laboratory just bought, so the next cohort begins without one and its purchase is
    // a first again.
    store->DeleteAll();
  }
}

// The stats page is chosen before closing, so the last opening has to bring the build page back,
// header colour included, rather than show the page last used.
TEST_F(ShopAndController, TheShopOpensOnItsBuildPage) {
  Start();
  main->OnShopButtonClicked();
  ASSERT_TRUE(shopUI->activeSelf());
  shop->OnStatsTabClicked();
  main->OnShopButtonClicked();
  ASSERT_FALSE(shopUI->activeSelf());
  main->OnShopButtonClicked();
  EXPECT_TRUE(shop->buildContent->activeSelf());
  EXPECT_FALSE(shop->statsContent->activeSelf());
  EXPECT_EQ(shop->buildTab->GetComponent<Button>()->colors.normal, glm::vec4(1.0f));
}

}  // namespace
}  // namespace pitfolk

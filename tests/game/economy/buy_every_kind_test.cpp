// The full purchase of every kind, driven by the same rows the shops run on
// (ShopManager::kKinds, UpgradesManager::kKinds).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/economy/production_rate.h"
#include "game/economy/shop_manager.h"
#include "game/economy/upgrades_manager.h"
#include "game/state/cohort_features.h"
#include "game/state/game_state.h"
#include "game/state/split_count.h"
#include "large_number/count_display.h"
#include "shop_fixture.h"

namespace pitfolk {
namespace {

// More than the first building or level of any kind costs.
constexpr uint64_t kWealth = UINT64_C(100000000000);

// The parameter is an index into ShopManager::kKinds and is also handed to NameOf, so both must
// number the kinds alike.
class BuyBuilding : public testing::ShopFixture, public ::testing::WithParamInterface<int> {
 protected:
  [[nodiscard]] const ShopManager::KindRow& Row() const { return ShopManager::kKinds[GetParam()]; }
};

TEST_P(BuyBuilding, BuyingStoresEverythingItChanges) {
  const ShopManager::KindRow& row = Row();
  // Written before Start so that the shop restores it. The fraction is deliberate: 7 + 2.5 must
  // give 9, which shows that the half is dropped.
  WriteKey(*store, row.productivityKey, 2.5f);
  Start();
  // Set after Start, which would otherwise replace it with the currency from the save.
  main->state->currency = kWealth;
  main->state->numStickmanInstantiatedPerSec = 7;
  // Read before buying, because the purchase raises the price to that of the next one.
  const uint64_t price = shop->*row.price;
  ASSERT_GT(price, 0u);
  // Through std::invoke: GCC 12's UBSan flags a direct ->* call on a row's member function.
  std::invoke(row.buy, shop);
  EXPECT_EQ(main->state->currency, kWealth - price);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), kWealth - price);
  EXPECT_EQ(shop->*row.justBought, 1);
  EXPECT_EQ(StoredInt(save_keys::kAlreadyBoughtItem), 1);
  EXPECT_EQ(shop->*row.owned, 1);
  EXPECT_EQ(StoredInt(row.ownedKey), 1);
  EXPECT_EQ(StoredInt(row.firstKey), 1);
  // The rate grows by the truncated productivity.
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, 9);
  EXPECT_EQ(StoredInt(save_keys::kNumStickmanInstantiatedPerSec), 9);
  EXPECT_EQ(main->state->numStickmanInstantiatedPerSecText->text, "9");
  // One of a kind in the singular: "1 couple", "1 laboratory", "1 factory".
  EXPECT_EQ((shop->*row.infoText)->text, "1 " + shop->NameOf(GetParam(), 1) + " = 2 HMN/SEC");
  // Guards the label check above: if the singular equalled the kind's stored name, the label could
  // not show which of the two was used.
  EXPECT_NE(shop->NameOf(GetParam(), 1), shop->*row.name);
  // The next one costs the kind's price family with one owned, and its label shows it.
  const PriceConstant& family = row.cohortPrice != nullptr
                                    ? CohortFeatures::Of(shop->Cohort()).prices().*row.cohortPrice
                                    : ShopManager::kCouplePrice;
  // A family marked as augmented has no usable base of its own and takes the shop's. With one
  // laboratory owned at the ordinary prices, 1600 x 1.15 gives 1840.
  const float base = family.baseIsPriceAugmentation ? shop->priceAugmentation : family.base;
  EXPECT_EQ(shop->*row.price, PriceFormula::Price(family.start, base, 1));
  std::string shown;
  LargeNumber shownLN;
  // The expected label is formed with the shop's own limits, so the check follows those constants
  // if they change.
  CountDisplay::Show(shop->*row.price, shown, shownLN, ShopManager::kPricePlainMax,
                     ShopManager::kPriceDecimals);
  EXPECT_EQ((shop->*row.priceText)->text, shown);
}

// Range excludes its end, so this runs kinds 0, 1 and 2. A row added to kKinds is not tested until
// the range grows.
INSTANTIATE_TEST_SUITE_P(EveryKind, BuyBuilding, ::testing::Range(0, 3));

class BuyUpgrade : public testing::ShopFixture, public ::testing::WithParamInterface<int> {
 protected:
  [[nodiscard]] const UpgradesManager::KindRow& Row() const {
    return UpgradesManager::kKinds[GetParam()];
  }
  // A row without a shop member stands for the finger, whose productivity is a static of Stickman
  // rather than part of the shop. The tests compare it with a value read just before the purchase,
  // so they do not depend on where it starts.
  [[nodiscard]] float Productivity() const {
    const UpgradesManager::KindRow& row = Row();
    return row.shopProductivity != nullptr ? shop->*row.shopProductivity
                                           : Stickman::fingerProductivity;
  }
};

TEST_P(BuyUpgrade, BuyingStoresEverythingItChanges) {
  const UpgradesManager::KindRow& row = Row();
  for (const ShopManager::KindRow& building : ShopManager::kKinds) {
    // Three of every building are owned because an upgrade of a kind with none owned would leave
    // the production rate unchanged.
    WriteKey(*store, building.ownedKey, 3);
  }
  Start();
  main->state->currency = kWealth;
  const uint64_t price = upgrades->*row.price;
  const float before = Productivity();
  ASSERT_GT(price, 0u);
  std::invoke(row.buy, upgrades);
  EXPECT_EQ(main->state->currency, kWealth - price);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), kWealth - price);
  EXPECT_EQ(upgrades->*row.justBought, 1);
  EXPECT_EQ(upgrades->*row.level, 1);
  EXPECT_EQ(StoredInt(row.levelKey), 1);
  EXPECT_FLOAT_EQ(Productivity(), before * row.boughtFactor);
  EXPECT_FLOAT_EQ(StoredFloat(row.productivityKey), Productivity());
  // The finger's upgrade is left out here, as its productivity is not part of the buildings' rate.
  if (row.shopProductivity != nullptr) {
    // Production follows the new productivity: three of every building.
    int32_t rate = 0;
    for (const ShopManager::KindRow& building : ShopManager::kKinds) {
      // Fractions are dropped per building before multiplying: a productivity of 2.5 counts as 2,
      // so three buildings give 6, not 7.
      rate += 3 * ProductionRate::PerBuilding(shop->*building.productivity);
    }
    EXPECT_EQ(main->state->numStickmanInstantiatedPerSec, rate);
    EXPECT_EQ(StoredInt(save_keys::kNumStickmanInstantiatedPerSec), rate);
  }
  const PriceConstant& family = CohortFeatures::Of(upgrades->Cohort()).prices().*row.cohortPrice;
  // Upgrade families carry their own base, so no augmentation case is needed as it is for
  // buildings. The ordinary finger upgrade goes from 50000 to 75000 at level 1.
  EXPECT_EQ(upgrades->*row.price, PriceFormula::Price(family.start, family.base, 1));
  std::string shown;
  LargeNumber shownLN;
  CountDisplay::Show(upgrades->*row.price, shown, shownLN, UpgradesManager::kPricePlainMax,
                     UpgradesManager::kPriceDecimals);
  EXPECT_EQ((upgrades->*row.priceText)->text, shown);
}

TEST_P(BuyUpgrade, AGrantTakesNothingAndUsesTheGrantFactor) {
  const UpgradesManager::KindRow& row = Row();
  Start();
  // There is plenty to spend, so a grant that wrongly charged its price would show in the
  // currency.
  main->state->currency = kWealth;
  const float before = Productivity();
  std::invoke(row.grant, upgrades);
  EXPECT_EQ(main->state->currency, kWealth);
  // A grant raises the stored level like a purchase but does not count as one.
  EXPECT_EQ(upgrades->*row.justBought, 0);
  EXPECT_EQ(StoredInt(row.levelKey), 1);
  EXPECT_FLOAT_EQ(Productivity(), before * row.grantedFactor);
}

// Four kinds here, the finger being the one that has no building.
INSTANTIATE_TEST_SUITE_P(EveryKind, BuyUpgrade, ::testing::Range(0, 4));

}  // namespace
}  // namespace pitfolk

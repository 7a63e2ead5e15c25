// Prices against an independent computation: the exact power of the single-precision base, in
// rational arithmetic, rounded once to single precision; the exact product with the start,
// rounded again; then truncated, with the 64-bit ceiling.
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/economy/price_formula.h"
#include "game/economy/shop_manager.h"
#include "game/economy/upgrades_manager.h"
#include "large_number/large_number.h"
#include "shop_fixture.h"

namespace pitfolk {
namespace {

// The value must be finite, since a rational cannot hold infinity or NaN. Independent checks this
// before each conversion of a computed float.
mpq_class Exact(float f) {
  mpq_class q(static_cast<double>(f));  // every float is a double exactly
  return q;
}

// The single-precision value nearest q (ties to even), found by exact comparisons.
float NearestFloat(const mpq_class& q) {
  // Only a first guess: the double may already be rounded, so the exact comparisons below decide.
  const double approx = q.get_d();
  // The largest float is about 3.40e38, so a value this big counts as infinite, and Independent
  // then returns the ceiling.
  if (!std::isfinite(approx) || approx >= 3.5e38) return INFINITY;
  float f = static_cast<float>(approx);
  // Walk to the neighbour pair around q, then choose between them exactly.
  while (Exact(f) > q) f = std::nextafter(f, -INFINITY);
  while (Exact(std::nextafter(f, INFINITY)) <= q) f = std::nextafter(f, INFINITY);
  // After the walk f <= q < up holds, so both distances below are exact and neither is negative.
  const float up = std::nextafter(f, INFINITY);
  if (!std::isfinite(up)) return f;
  const mpq_class below = q - Exact(f);
  const mpq_class above = Exact(up) - q;
  if (below < above) return f;
  if (above < below) return up;
  // On a tie, the last bit of the representation tells which neighbour is even; adjacent floats
  // differ in it. For example, 37968750 lies midway between 37968748 and 37968752. Divided by
  // their spacing of 4 these are 9492187 and 9492188, so the upper one wins.
  std::int32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(f));
  std::memcpy(&bits, &f, sizeof(f));
  return (bits & 1) == 0 ? f : up;
}

// Rounds exactly twice, once for the whole power and once for the product. Rounding after every
// multiplication could end on a neighbouring float and, after truncation, on another price. For
// 5000 x 1.3 x 1.3 the product comes to about 8449.999, which gives 8449.
uint64_t Independent(float start, float base, int n) {
  mpq_class power = 1;
  const mpq_class b = Exact(base);
  // Level 0 leaves the power at 1, so the price is the start itself.
  for (int i = 0; i < n; ++i) power *= b;
  const float p = NearestFloat(power);
  if (!std::isfinite(p)) return UINT64_MAX;
  const float price = NearestFloat(Exact(p) * Exact(start));
  if (!std::isfinite(price)) return UINT64_MAX;
  const mpz_class whole(Exact(price));  // truncation toward zero
  // 2^64 does not fit in 64 bits, so the limit is built and compared as a big integer.
  const mpz_class limit = mpz_class(1) << 64;
  if (whole >= limit) return UINT64_MAX;
  // Goes through text because GMP's own getter returns an unsigned long, which has only 32 bits on
  // some platforms.
  return std::stoull(whole.get_str());
}

struct Constant {
  const char* what;
  float start;
  float base;
};

TEST(PriceFormula, MatchesTheIndependentComputationForEveryConstantUpToLevel30) {
  const Constant constants[] = {
      {"couple building", 80, 1.15f},
      {"laboratory building, faster", 800, 1.1f},
      {"factory building, faster", 8000, 1.1f},
      {"laboratory building", 1600, 1.15f},
      {"factory building", 30000, 1.15f},
      {"couple upgrade, faster", 10000, 3},
      {"laboratory upgrade, faster", 100000, 2.5f},
      {"factory upgrade, faster", 1000000, 2},
      {"finger upgrade, faster", 5000, 1.3f},
      {"couple upgrade", 50000, 4},
      {"laboratory upgrade", 500000, 3},
      {"factory upgrade", 5000000, 1.5f},
      {"finger upgrade", 50000, 1.5f},
  };
  for (const Constant& c : constants) {
    // Thirty levels take the steep families past the ceiling while the gentle ones stay far below
    // it, so both outcomes are compared.
    for (int n = 0; n <= 30; ++n) {
      EXPECT_EQ(PriceFormula::Price(c.start, c.base, n), Independent(c.start, c.base, n))
          << c.what << " at level " << n;
    }
  }
}

TEST(PriceFormula, SinglePrecisionShowsInTheResults) {
  // Laboratories of the faster-level cohorts.
  EXPECT_EQ(PriceFormula::Price(800, 1.1f, 0), 800u);
  // The float 1.1f lies slightly above 1.1, so truncation keeps 880 and 968. The float 1.3f lies
  // slightly below 1.3, which is why the next price loses one.
  EXPECT_EQ(PriceFormula::Price(800, 1.1f, 1), 880u);
  EXPECT_EQ(PriceFormula::Price(800, 1.1f, 2), 968u);
  // One less than the exact 8450: the product lies just below the whole number.
  EXPECT_EQ(PriceFormula::Price(5000, 1.3f, 2), 8449u);
  // Two more than the exact 37 968 750: rounded to a multiple of 4 (the tie goes to even).
  EXPECT_EQ(PriceFormula::Price(5000000, 1.5f, 5), 37968752u);
  // The couple upgrade of the other cohorts reaches the ceiling at level 25.
  EXPECT_LT(PriceFormula::Price(50000, 4, 24), PriceFormula::kCeiling);
  // 4^24 is 2^48, so the shift gives the exact price, about 1.41e19 and still below 2^64 (about
  // 1.84e19). One more level multiplies it by four and passes the limit.
  EXPECT_EQ(PriceFormula::Price(50000, 4, 24), 50000ull << 48);
  EXPECT_EQ(PriceFormula::Price(50000, 4, 25), PriceFormula::kCeiling);
  EXPECT_EQ(PriceFormula::Price(50000, 4, 1000), PriceFormula::kCeiling) << "beyond float range";
}

TEST(PriceFormula, PowersOfTwoAreExact) {
  // 10^6 = 2^6 x 15625 fits single precision, so every level is exact until the ceiling.
  for (int n = 0; n <= 44; ++n) {
    // The ull suffix makes the shift 64 bits wide. At level 44 the value is about 1.76e19 and
    // still fits; level 45 doubles it past the limit.
    EXPECT_EQ(PriceFormula::Price(1000000, 2, n), 1000000ull << n) << n;
  }
  EXPECT_EQ(PriceFormula::Price(1000000, 2, 45), PriceFormula::kCeiling);
}

TEST(PriceFormula, TruncationAndCeiling) {
  EXPECT_EQ(PriceFormula::Truncate(0.0f), 0u);
  EXPECT_EQ(PriceFormula::Truncate(0.99f), 0u);
  EXPECT_EQ(PriceFormula::Truncate(-5.0f), 0u);
  EXPECT_EQ(PriceFormula::Truncate(9999.9f), 9999u);
  // This is 2^64 - 2^40: just below 2^64, neighbouring floats are 2^40 apart.
  EXPECT_EQ(PriceFormula::Truncate(18446742974197923840.0f), 18446742974197923840ull)
      << "the largest float below 2^64";
  // Converting this float to uint64_t would be undefined behaviour, so the ceiling has to be
  // chosen before any cast.
  EXPECT_EQ(PriceFormula::Truncate(18446744073709551616.0f), PriceFormula::kCeiling);
  EXPECT_EQ(PriceFormula::Truncate(INFINITY), PriceFormula::kCeiling);
  // NaN counts as too large rather than as 0, so a price that went wrong does not come out free.
  EXPECT_EQ(PriceFormula::Truncate(NAN), PriceFormula::kCeiling);
  EXPECT_EQ(PriceFormula::kCeiling, 18446744073709551615ull);
}

TEST(PriceDisplay, EveryPriceShowsOneDecimal) {
  LargeNumber ln;
  TextLabel label;
  ShopManager::ConvertToLargeNumberPrice(9999, &label, ln);
  EXPECT_EQ(label.text, "9999");
  // 9999 is the last price shown in full; from 10000 on it is shortened.
  ShopManager::ConvertToLargeNumberPrice(10000, &label, ln);
  EXPECT_EQ(label.text, "10.0K");
  ShopManager::ConvertToLargeNumberPrice(PriceFormula::kCeiling, &label, ln);
  EXPECT_EQ(label.text, "18.4Qintillion");
  UpgradesManager::ConvertToLargeNumberPrice(9999, &label, ln);
  EXPECT_EQ(label.text, "9999");
  // The upgrades as the buildings: "30.0K" on Build and on Speed up alike.
  UpgradesManager::ConvertToLargeNumberPrice(10000, &label, ln);
  EXPECT_EQ(label.text, "10.0K");
  // Decimals are cut, not rounded: 37.968 million shows as 37.9M, where rounding would give 38.0M.
  UpgradesManager::ConvertToLargeNumberPrice(37968752, &label, ln);
  EXPECT_EQ(label.text, "37.9M");
}

// The shops' own price operations, for both cohort families, against the same computation.
class ShopPrices : public testing::ShopFixture {};

TEST_F(ShopPrices, BothCohortFamiliesLevelsZeroToThirty) {
  for (const char* cohortText :
       {"", "AB9 Faster Level - iOS", "AB14 All AB 8 - Android", "AB14 All AB New - iOS",
        "AB15 All Except Fast Level - iOS", "AB13 Moving Hole - Android"}) {
    // Set before Start so that the shop opens with this cohort's prices.
    services.cohort = cohortText;
    Start();
    const bool faster = CohortFeatures::Of(shop->Cohort()).fasterLevelPrices;
    SCOPED_TRACE(cohortText);
    for (int n = 0; n <= 30; ++n) {
      shop->couplesOwned = shop->laboratoriesOwned = shop->factoriesOwned = n;
      // These calls return nothing used here; they recompute the price members from the counts set
      // above.
      shop->GetTotalPriceCouple();
      shop->GetTotalPriceLaboratory();
      shop->GetTotalPriceFactory();
      // Couples have one price for both families, so there is no faster case here.
      EXPECT_EQ(shop->couplePrice, Independent(80, 1.15f, n)) << n;
      EXPECT_EQ(shop->laboratoryPrice,
                faster ? Independent(800, 1.1f, n) : Independent(1600, 1.15f, n))
          << n;
      EXPECT_EQ(shop->factoryPrice,
                faster ? Independent(8000, 1.1f, n) : Independent(30000, 1.15f, n))
          << n;
      upgrades->couplesUpgradesOwned = upgrades->laboratoriesUpgradesOwned =
          upgrades->factoriesUpgradesOwned = upgrades->fingerUpgradesOwned = n;
      upgrades->GetTotalPriceUpgradeCouple();
      upgrades->GetTotalPriceUpgradeLaboratory();
      upgrades->GetTotalPriceUpgradeFactory();
      upgrades->GetTotalPriceUpgradeFinger();
      EXPECT_EQ(upgrades->productivityCouplePrice,
                faster ? Independent(10000, 3, n) : Independent(50000, 4, n))
          << n;
      EXPECT_EQ(upgrades->productivityLaboratoryPrice,
                faster ? Independent(100000, 2.5f, n) : Independent(500000, 3, n))
          << n;
      EXPECT_EQ(upgrades->productivityFactoryPrice,
                faster ? Independent(1000000, 2, n) : Independent(5000000, 1.5f, n))
          << n;
      EXPECT_EQ(upgrades->productivityFingerPrice,
                faster ? Independent(5000, 1.3f, n) : Independent(50000, 1.5f, n))
          << n;
    }
    // Leaving the scene destroys this round's shops, so the next Start builds new ones under the
    // next cohort. The shop and upgrades pointers must not be used in between.
    platform.scenes.LoadSceneNow("Empty");
  }
}

TEST_F(ShopPrices, RestoreShowsThePricesOfTheStoredCounts) {
  // The counts go into the store before Start, which restores them and works out both prices and
  // labels without a purchase.
  WriteKey(*store, save_keys::kLaboratoriesOwned, 2);
  WriteKey(*store, save_keys::kFingerUpgradesOwned, 2);
  services.cohort = "AB9 Faster Level - Android";
  Start();
  EXPECT_EQ(shop->laboratoryPrice, 968u);
  EXPECT_EQ(Text("laboratoryPriceText"), "968");
  EXPECT_EQ(upgrades->productivityFingerPrice, 8449u);
  EXPECT_EQ(Text("productivityFingerPriceText"), "8449");
  // No couples are stored, so both couple prices show their level 0 start.
  EXPECT_EQ(Text("couplePriceText"), "80");
  EXPECT_EQ(Text("productivityCouplePriceText"), "10.0K");
}

TEST_F(ShopPrices, ACohortThatArrivesLateChangesTheNextPriceNotTheCounts) {
  WriteKey(*store, save_keys::kLaboratoriesOwned, 1);
  Start();
  EXPECT_EQ(shop->laboratoryPrice, Independent(1600, 1.15f, 1));
  services.cohort = "AB14 All AB New - Android";
  // The price follows the new cohort only when it is computed again. The one laboratory owned now
  // counts in the faster family, 800 x 1.1 = 880, in place of 1600 x 1.15.
  shop->GetTotalPriceLaboratory();
  EXPECT_EQ(shop->laboratoryPrice, 880u);
  EXPECT_EQ(shop->laboratoriesOwned, 1);
}

}  // namespace
}  // namespace pitfolk

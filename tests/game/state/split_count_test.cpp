/*
 * Checks how a 64-bit count is kept in two 32-bit int keys, as quotient and remainder of a
 * division by 2147483647. It covers splitting and joining, the largest count that fits, negative
 * keys, and the way through a store with its defaults.
 */
#include "game/state/split_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/state/save_keys.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {
namespace {

// The largest signed 32-bit int, 2^31 - 1. It is not a power of two, so 2^31 splits into 1 and 1.
constexpr uint64_t kD = 2147483647;

TEST(SplitCount, SplitsAndJoinsByTheLargest32BitInt) {
  struct Case {
    uint64_t count;
    int32_t quotient;
    int32_t remainder;
  };
  // For 7000000000, 3 x 2147483647 = 6442450941 leaves 557549059. The last row is the largest
  // pair, as a remainder stays below the divisor.
  const Case cases[] = {
      {0, 0, 0},
      {1, 0, 1},
      {500, 0, 500},
      {kD - 1, 0, 2147483646},
      {kD, 1, 0},
      {kD + 1, 1, 1},
      {uint64_t{1} << 31, 1, 1},
      {(uint64_t{1} << 31) + 5, 1, 6},
      {uint64_t{1} << 32, 2, 2},
      {3 * kD + 500, 3, 500},
      {6999999999, 3, 557549058},
      {7000000000, 3, 557549059},
      {kD * kD, 2147483647, 0},
      {SplitCount::kMaxStored, 2147483647, 2147483646},
  };
  for (const Case& c : cases) {
    SplitCount split = SplitCount::Split(c.count);
    EXPECT_EQ(split.quotient, c.quotient) << c.count;
    EXPECT_EQ(split.remainder, c.remainder) << c.count;
    EXPECT_EQ(split.Join(), c.count);
  }
}

// Clamping keeps the quotient from overflowing its 32 bits, which would turn a huge count into a
// small or negative one.
TEST(SplitCount, CountsBeyondTwoKeysAreKeptAtTheLargestStorable) {
  for (uint64_t count : {SplitCount::kMaxStored + 1, std::numeric_limits<uint64_t>::max()}) {
    SplitCount split = SplitCount::Split(count);
    EXPECT_EQ(split, (SplitCount{2147483647, 2147483646})) << count;
    EXPECT_EQ(split.Join(), SplitCount::kMaxStored);
  }
}

TEST(SplitCount, NegativeKeysJoinSignExtended) {
  // Only a hand-edited store holds these; the arithmetic stays the 64-bit one.
  EXPECT_EQ((SplitCount{0, -1}).Join(), std::numeric_limits<uint64_t>::max());
  // The product is formed in signed 64 bits and then wraps to unsigned.
  EXPECT_EQ((SplitCount{-1, 0}).Join(), static_cast<uint64_t>(-static_cast<int64_t>(kD)));
}

TEST(SplitCount, EmptyStoreGivesOneHumanNoCurrencyAndTheFirstObjective) {
  Log log;
  log.SetEchoToStderr(false);
  auto store = KeyValueStore::OpenInMemory(log);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), 1u);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), 0u);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kObjective), 1500u);
}

TEST(SplitCount, SaveThenLoadUsesTheTwoKeys) {
  Log log;
  log.SetEchoToStderr(false);
  auto store = KeyValueStore::OpenInMemory(log);
  SplitCount::Save(*store, save_keys::kHumanCount, 3 * kD + 500);
  // The keys are read by their literal names, so the test also fixes which one holds the quotient.
  EXPECT_EQ(store->GetInt("nbOfIntStickmanKilled"), 3);
  EXPECT_EQ(store->GetInt("moduloStickmanKilled"), 500);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), 3 * kD + 500);
  // A human count of exactly D stores a zero remainder, which must not read as the default 1.
  SplitCount::Save(*store, save_keys::kHumanCount, kD);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount), kD);
  SplitCount::Save(*store, save_keys::kCurrency, 10000);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), 10000u);
}

}  // namespace
}  // namespace pitfolk

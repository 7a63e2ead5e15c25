/*
 * Checks the arithmetic that turns a time away into offline production, without a scene or a
 * clock. Compute takes a rate per second, a reduction factor, a full-rate window and the absence;
 * it credits the window in full and the rest at the reduced rate, in whole seconds. Absences that
 * make no sense must credit nothing, and huge ones must stop at the largest count. The text that
 * tells the player how long they were away is checked too.
 */
#include "game/flow/offline_catch_up.h"
#include "game/state/game_state.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace pitfolk {
namespace {

constexpr float kWindow = 0.05f * 60.0f * 60.0f;  // 180 s

TEST(OfflineCatchUp, WorkedExampleCreditsTheWindowThenATenth) {
  const OfflineCatchUp c = OfflineCatchUp::Compute(1, 0.1f, kWindow, 480.0f);
  EXPECT_TRUE(c.reduced);
  EXPECT_EQ(c.fullRateSeconds, 180);
  EXPECT_EQ(c.reducedSeconds, 300);
  EXPECT_EQ(c.fullRateCredit, 180u);
  EXPECT_EQ(c.reducedCredit, 30u);
  EXPECT_EQ(c.total, 210u);
}

TEST(OfflineCatchUp, Cases) {
  struct Case {
    int32_t rate;
    float absence;
    bool reduced;
    uint64_t total;
  };
  const Case cases[] = {
      {1, 170.0f, false, 170},      // inside the window: the full rate
      {1, 180.0f, false, 180},      // exactly the window is not beyond it
      {5, 10.9f, false, 50},        // whole seconds only
      {3, 181.0f, true, 540},       // one second beyond: 3 * 0.1 truncates to 0
      {100, 3780.0f, true, 54000},  // 18000 + 36000
      {0, 100000.0f, true, 0},      // no buildings, nothing produced
      {1, 0.0f, false, 0},
  };
  for (const Case& k : cases) {
    const OfflineCatchUp c = OfflineCatchUp::Compute(k.rate, 0.1f, kWindow, k.absence);
    EXPECT_EQ(c.reduced, k.reduced) << k.rate << " " << k.absence;
    EXPECT_EQ(c.total, k.total) << k.rate << " " << k.absence;
  }
}

TEST(OfflineCatchUp, AwayTextSaysHowLongInTheLargestTwoUnits) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Smaller units are dropped, not rounded, so 13 min 59 s reads 13 min. Anything under a minute,
  // even a negative time, reads as 1 min.
  const Case cases[] = {
      {2.0f * 3600.0f + 13.0f * 60.0f + 59.0f, "You were away 2 h 13 min"},
      {3600.0f, "You were away 1 h 0 min"},
      {59.0f * 60.0f, "You were away 59 min"},
      {20.0f, "You were away 1 min"},
      {3.0f * 86400.0f + 5.0f * 3600.0f, "You were away 3 d 5 h"},
      {-50.0f, "You were away 1 min"},
  };
  for (const Case& c : cases) EXPECT_EQ(OfflineCatchUp::AwayText(c.seconds), c.text) << c.seconds;
}

TEST(OfflineCatchUp, ClockSetBackOrNonsenseCreditsNothing) {
  // NaN compares false with every number, so a plain "less than zero" test would let it through,
  // and converting NaN or infinity to an integer is undefined in C++.
  for (float absence :
       {-1.0f, -86400.0f, std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()}) {
    const OfflineCatchUp c = OfflineCatchUp::Compute(1000, 0.1f, kWindow, absence);
    EXPECT_EQ(c.total, 0u) << absence;
  }
  // A damaged negative rate credits nothing instead of wrapping to a huge count.
  EXPECT_EQ(OfflineCatchUp::Compute(-5, 0.1f, kWindow, 480.0f).total, 0u);
}

TEST(OfflineCatchUp, HugeAbsencesStopAtTheLargestCountInsteadOfWrapping) {
  const OfflineCatchUp c =
      OfflineCatchUp::Compute(std::numeric_limits<int32_t>::max(), 1.0f, kWindow, 3.0e18f);
  // The true product, about 6.4e27, does not fit in 64 bits. A lower bound is enough to tell a
  // capped total from a small wrapped one.
  EXPECT_GT(c.total, uint64_t{1} << 62);
  EXPECT_EQ(GameState::SaturatingAdd(std::numeric_limits<uint64_t>::max(), 1),
            std::numeric_limits<uint64_t>::max());
  // The product is 2 to the power 80, which would wrap to exactly 0 in 64 bits.
  EXPECT_EQ(OfflineCatchUp::SaturatingMultiply(uint64_t{1} << 40, uint64_t{1} << 40),
            std::numeric_limits<uint64_t>::max());
}

}  // namespace
}  // namespace pitfolk

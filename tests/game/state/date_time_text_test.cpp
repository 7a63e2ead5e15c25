/*
 * Checks that a moment written as fixed-width UTC text reads back as the same whole second, and
 * that text in another shape or with an impossible date is refused.
 */
#include "game/state/date_time_text.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace pitfolk {
namespace {

TEST(DateTimeText, WritesMonthDayYearAndTimeInUtc) {
  CivilTime t{2026, 12, 22, 19, 5, 9};
  EXPECT_EQ(DateTimeText::Format(Clock::FromCivil(t)), "12/22/2026 19:05:09");
  // Fractions of a second are dropped, not rounded up.
  EXPECT_EQ(DateTimeText::Format(Clock::FromCivil(t) + 0.999), "12/22/2026 19:05:09");
}

TEST(DateTimeText, ReadsBackExactlyToTheSecond) {
  // Edge moments: the epoch, a leap day, both sides of a year's end, the first second beyond a
  // signed 32-bit count, and March 2100, a year without a leap day.
  const CivilTime moments[] = {
      {1970, 1, 1, 0, 0, 0}, {2024, 2, 29, 23, 59, 59}, {2026, 12, 31, 23, 59, 59},
      {2027, 1, 1, 0, 0, 0}, {2038, 1, 19, 3, 14, 8},   {2100, 3, 1, 12, 30, 0},
  };
  for (const CivilTime& t : moments) {
    const double at = Clock::FromCivil(t);
    const auto back = DateTimeText::Parse(DateTimeText::Format(at));
    ASSERT_TRUE(back.has_value()) << DateTimeText::Format(at);
    EXPECT_EQ(*back, static_cast<int64_t>(at)) << DateTimeText::Format(at);
  }
}

TEST(DateTimeText, RejectsAnythingItDidNotWrite) {
  // Near misses of the format: missing or extra characters, unpadded numbers, and fields out of
  // range, such as February 29 in 2025.
  const char* bad[] = {
      "",
      "12/22/2026",
      "2026-12-22T19:05:09Z",
      "12/22/2026 19:05",
      "12/22/2026 19:05:09 ",
      " 12/22/2026 19:05:09",
      "1/2/2026 19:05:09",
      "13/01/2026 00:00:00",
      "00/10/2026 00:00:00",
      "02/30/2026 00:00:00",
      "02/29/2025 00:00:00",
      "12/22/2026 24:00:00",
      "12/22/2026 23:60:00",
      "12/22/2026 23:59:60",
      "12/22/2026 19:05:09 PM",
      "ab/cd/efgh ij:kl:mn",
  };
  for (const char* text : bad) EXPECT_FALSE(DateTimeText::Parse(text).has_value()) << text;
}

}  // namespace
}  // namespace pitfolk

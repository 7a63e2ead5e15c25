// The count display rule: plain digits up to the threshold, the caller's number and its short
// form above it; framing texts; no reallocation of the caller's buffers.
#include "large_number/count_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "groups.h"

namespace pitfolk {
namespace {

using testing::FromText;

// Puts counts through CountDisplay::Show and checks both the label it writes and the LargeNumber
// the caller lends it. A count at or below the threshold comes out as plain digits and leaves that
// number untouched; a larger one is stored in the number and shown in short form. Label and number
// are meant to be reused from call to call, so several tests start them with old content that must
// not show through.
constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();

TEST(CountDisplay, ThresholdsAndDecimalsOfTheGame) {
  struct Case {
    uint64_t count, threshold;
    int decimals;
    std::string text;
  };
  // Decimals are cut, not rounded: 1999999 gives 1.9M and 6999999999 gives 6.99B.
  const Case cases[] = {
      {0, 9999, 2, "0"},
      {9999, 9999, 1, "9999"},  // building price
      {10000, 9999, 1, "10.0K"},
      {10000, 9999, 2, "10.00K"},  // upgrade price, currency
      {99999, 99999, 2, "99999"},  // human count
      {100000, 99999, 2, "100.00K"},
      {99999, 99999, 1, "99999"},  // offline recap
      {100000, 99999, 1, "100.0K"},
      {123456, 99999, 2, "123.45K"},
      {1999999, 9999, 1, "1.9M"},
      {6999999999, 99999, 2, "6.99B"},
      {12345678901, 9999, 2, "12.34B"},
      {kMax64, 9999, 2, "18.44Qintillion"},
      {kMax64, 9999, 1, "18.4Qintillion"},
      {kMax64, 9999, 0, "18Qintillion"},
      {kMax64, kMax64, 2, "18446744073709551615"},
      {10000, 0, 2, "10.00K"},
      {5, 0, 2, "5"},  // a one-group number has no suffix even above the threshold
  };
  for (const Case& c : cases) {
    std::string label = "old text";
    LargeNumber ln;
    CountDisplay::Show(c.count, label, ln, c.threshold, c.decimals);
    EXPECT_EQ(label, c.text) << c.count << " over " << c.threshold;
  }
}

TEST(CountDisplay, CallersNumberTakesTheCountOnlyAboveTheThreshold) {
  LargeNumber ln = FromText("777");
  std::string label;
  // 9999 equals the threshold and only a strictly greater count is stored, so the old 777 has to
  // survive.
  CountDisplay::Show(9999, label, ln, 9999, 2);
  EXPECT_EQ(ln.number, std::vector<int>({777}));
  CountDisplay::Show(1234567, label, ln, 9999, 2);
  EXPECT_EQ(ln.number, std::vector<int>({567, 234, 1}));
  EXPECT_EQ(label, "1.23M");
}

TEST(CountDisplay, PrefixAndSuffixFrameTheNumber) {
  LargeNumber ln;
  std::string label;
  // The threshold looks at the count alone: 12345 is below 99999, so its digits stay whole in
  // front of the suffix.
  CountDisplay::Show(12345, label, ln, 99999, 2, {}, "/7 Billion");
  EXPECT_EQ(label, "12345/7 Billion");
  CountDisplay::Show(100000, label, ln, 99999, 2, {}, "/8 Billion");
  EXPECT_EQ(label, "100.00K/8 Billion");
  CountDisplay::Show(10000, label, ln, 9999, 1, "Next Step: ");
  EXPECT_EQ(label, "Next Step: 10.0K");
}

TEST(CountDisplay, AssignCountMatchesParsingTheDigits) {
  const uint64_t counts[] = {0,          1,       999,        1000,       1001,
                             999999,     1000000, 2147483647, 6999999999, 1000000000000000,
                             kMax64 - 1, kMax64};
  for (uint64_t count : counts) {
    // Starting from 123 shows that AssignCount replaces the old groups; a count of 0 must leave
    // the single group {0}.
    LargeNumber direct = FromText("123");
    direct.AssignCount(count);
    EXPECT_EQ(direct.number, FromText(std::to_string(count)).number) << count;
    std::string digits = ">";
    CountDisplay::AppendDigits(count, digits);
    EXPECT_EQ(digits, ">" + std::to_string(count));
  }
}

TEST(CountDisplay, ReusesTheCallersBuffers) {
  LargeNumber ln;
  std::string label;
  label.reserve(64);
  const char* text = label.data();
  const int* groups = ln.number.data();
  // The bound keeps count * 7 + 3 below 2^64. The run 1, 10, 73, 514, 3601, 25210 passes the
  // threshold at its sixth value, and the framed labels fit the 64 reserved characters.
  for (uint64_t count = 1; count < kMax64 / 7; count = count * 7 + 3) {
    CountDisplay::Show(count, label, ln, 9999, 2, "Next Step: ", "/7 Billion");
  }
  EXPECT_EQ(label.data(), text);
  EXPECT_EQ(ln.number.data(), groups);
}

}  // namespace
}  // namespace pitfolk

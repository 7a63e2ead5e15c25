// LargeNumber against GMP on many random values: GMP's integers are the reference for sums,
// saturating differences, order, text and short forms.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "groups.h"
#include "large_number/count_display.h"
#include "large_number/large_number.h"

namespace pitfolk {
namespace {

using testing::SuffixTable;

// Draws random decimal texts, feeds the same text to LargeNumber and to GMP, applies one operation
// to both and compares the results. Expected values are clamped by hand to 0 and 10^126 - 1, since
// GMP's integers have no limit. LargeNumber's groups are read back by plain arithmetic and checked
// for normal form, so an error in its own text code cannot hide one in its arithmetic. Each test
// seeds its own source with a different offset, so the tests do not depend on the order they run
// in.
constexpr int kRounds = 20000;
// Fixed, so a failure reproduces.
constexpr uint64_t kRandomStart = 0x9e3779b97f4a7c15ULL;

const mpz_class& LargestValue() {
  static const mpz_class value = [] {
    mpz_class v;
    mpz_ui_pow_ui(v.get_mpz_t(), 10, 126);
    // The explicit mpz_class is needed: in gmpxx v - 1 is a lazy expression that refers to v, and
    // v is gone once the lambda returns.
    return mpz_class(v - 1);
  }();
  return value;
}

// The value the groups stand for, read without any of LargeNumber's own text code.
mpz_class ValueOf(const LargeNumber& n) {
  mpz_class v = 0;
  // Goes from the top group down, multiplying by 1000 at each step: {234, 1} gives 1, then 1 *
  // 1000 + 234 = 1234. An empty list reads as 0.
  for (auto it = n.number.rbegin(); it != n.number.rend(); ++it) {
    v = v * 1000 + *it;
  }
  return v;
}

// Every group in 0..999, at least one group, no zero group on top.
::testing::AssertionResult WellFormed(const LargeNumber& n, std::size_t maxGroups = 42) {
  if (n.number.empty()) {
    return ::testing::AssertionFailure() << "no groups";
  }
  if (n.number.size() > maxGroups) {
    return ::testing::AssertionFailure() << n.number.size() << " groups";
  }
  // A lone zero group is allowed, because {0} is the normal form of zero.
  if (n.number.size() > 1 && n.number.back() == 0) {
    return ::testing::AssertionFailure() << "zero group on top";
  }
  for (int g : n.number) {
    if (g < 0 || g > 999) {
      return ::testing::AssertionFailure() << "group " << g;
    }
  }
  return ::testing::AssertionSuccess();
}

// Decimal texts rich in carries and borrows: runs of 0 and 9, lengths 1..maxDigits.
class DigitSource {
 public:
  explicit DigitSource(uint64_t start) : rng_(start) {}

  std::string Next(int maxDigits) {
    // Three of the twenty kinds are special: zero, all nines and a power of ten. The other
    // seventeen give mixed digits.
    const int kind = Uniform(0, 19);
    if (kind == 0) {
      return "0";
    }
    const int length = Uniform(1, maxDigits);
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    if (kind == 1) {
      return std::string(static_cast<std::size_t>(length), '9');
    }
    if (kind == 2) {
      return "1" + std::string(static_cast<std::size_t>(length - 1), '0');
    }
    // The first digit is 1 to 9, so the text has exactly the drawn length and no leading zero.
    text += static_cast<char>('1' + Uniform(0, 8));
    while (static_cast<int>(text.size()) < length) {
      // One draw in eight forces a 0 and one a 9; with the uniform draws each of them turns up
      // about 20% of the time instead of 10%.
      const int r = Uniform(0, 7);
      text += r == 0 ? '0' : r == 1 ? '9' : static_cast<char>('0' + Uniform(0, 9));
    }
    return text;
  }

  uint64_t Count() {
    // Log-uniform, so every magnitude up to 2^64 - 1 shows up.
    const int bits = Uniform(0, 64);
    const uint64_t raw = rng_();
    // 64 bits is a case of its own because shifting a 64-bit value by 64 is undefined. With bits =
    // 3 the mask is 7, and with bits = 0 the count is 0.
    return bits == 64 ? raw : raw & ((uint64_t{1} << bits) - 1);
  }

  // Both ends are included, and lo must not exceed hi. The standard leaves the distribution's
  // algorithm open, so a run repeats exactly only with the same standard library.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937_64 rng_;
};

// The short forms as a player reads them, from GMP's digits alone.
struct ExpectedShort {
  // Two decimals, one decimal, no decimals, and the form with the whole next group and a space
  // before the name.
  std::string two, one, none, spaced;
};

ExpectedShort ShortFromDigits(const std::string& digits) {
  if (digits == "0") {
    return {"0", "0", "0", "0"};
  }
  // Rounds up, so the top group holds one to three digits: 1234567 has (7 + 2) / 3 = 3 groups and
  // a top of 7 - 6 = 1 digit, giving 1, 234 and "1.23M".
  const std::size_t groups = (digits.size() + 2) / 3;
  const std::size_t topLength = digits.size() - 3 * (groups - 1);
  const std::string top = digits.substr(0, topLength);
  if (groups == 1) {
    return {top, top, top, top};
  }
  const std::string next = digits.substr(topLength, 3);
  // Past the last name the index itself is the suffix, so 43 groups end in "42".
  const std::string name =
      groups - 1 < SuffixTable().size() ? SuffixTable()[groups - 1] : std::to_string(groups - 1);
  return {top + "." + next.substr(0, 2) + name, top + "." + next.substr(0, 1) + name, top + name,
          top + "." + next + " " + name};
}

TEST(LargeNumberAgainstGmp, ParseWriteAndShortForms) {
  DigitSource source(kRandomStart);
  for (int round = 0; round < kRounds; ++round) {
    // Up to 140 digits: past 126 the parse keeps every group.
    const std::string digits = source.Next(140);
    // Up to four zeros in front, more than a whole group, which the parse has to drop.
    const std::string padded =
        std::string(static_cast<std::size_t>(source.Uniform(0, 4)), '0') + digits;
    const LargeNumber n = LargeNumber::StringToLargeNumber(padded);
    // Built from the unpadded digits: mpz_class takes a leading 0 as the mark of an octal number.
    const mpz_class want(digits);
    // 140 digits make (140 + 2) / 3 = 47 groups once the padding is gone.
    ASSERT_TRUE(WellFormed(n, 47)) << padded;
    ASSERT_EQ(ValueOf(n), want) << padded;
    // Zero is written as an empty text in full digits, while the short forms show "0".
    ASSERT_EQ(n.LargeNumberToString(), digits == "0" ? "" : want.get_str()) << padded;

    const ExpectedShort expected = ShortFromDigits(want.get_str());
    ASSERT_EQ(n.LargeNumberToShortString(2), expected.two) << digits;
    ASSERT_EQ(n.LargeNumberToShortString(1), expected.one) << digits;
    ASSERT_EQ(n.LargeNumberToShortString(0), expected.none) << digits;
    ASSERT_EQ(n.LargeNumberToShortString(), expected.spaced) << digits;
  }
}

TEST(LargeNumberAgainstGmp, SumsSaturate) {
  DigitSource source(kRandomStart + 1);
  for (int round = 0; round < kRounds; ++round) {
    // Now and then an over-long parse, which a sum brings back to the largest value.
    const std::string a = source.Next(round % 8 == 0 ? 140 : 126), b = source.Next(126);
    LargeNumber x = LargeNumber::StringToLargeNumber(a);
    const LargeNumber y = LargeNumber::StringToLargeNumber(b);
    mpz_class want = mpz_class(a) + mpz_class(b);
    if (want > LargestValue()) {
      want = LargestValue();
    }
    x.AddLargeNumber(y);
    ASSERT_TRUE(WellFormed(x)) << a << " + " << b;
    ASSERT_EQ(ValueOf(x), want) << a << " + " << b;
    ASSERT_EQ(ValueOf(y), mpz_class(b));
  }
}

TEST(LargeNumberAgainstGmp, DifferencesStopAtZero) {
  DigitSource source(kRandomStart + 2);
  for (int round = 0; round < kRounds; ++round) {
    // Now and then an over-long minuend: a difference still past 42 groups is the largest value.
    const std::string a = source.Next(round % 8 == 1 ? 140 : 126);
    std::string b = source.Next(126);
    // Half the time b shares a's length and leading digits: near-equal values, long borrows.
    if (round % 2 == 0 && a != "0") {
      b = a;
      // Digits before this index stay equal to a's and the rest are redrawn, so b may also turn
      // out larger than a and the difference stop at 0.
      const auto from = static_cast<std::size_t>(source.Uniform(0, static_cast<int>(a.size()) - 1));
      for (std::size_t i = from; i < b.size(); ++i) {
        b[i] = static_cast<char>('0' + source.Uniform(0, 9));
      }
      // A leading 0 would make GMP read b as octal and could also shorten the number.
      if (b[0] == '0') {
        b[0] = '1';
      }
    }
    LargeNumber x = LargeNumber::StringToLargeNumber(a);
    const LargeNumber y = LargeNumber::StringToLargeNumber(b);
    mpz_class want = mpz_class(a) - mpz_class(b);
    if (want < 0) {
      want = 0;
    }
    if (want > LargestValue()) {
      want = LargestValue();
    }
    x.SubLargeNumber(y);
    ASSERT_TRUE(WellFormed(x)) << a << " - " << b;
    ASSERT_EQ(ValueOf(x), want) << a << " - " << b;
    ASSERT_EQ(ValueOf(y), mpz_class(b));
  }
}

TEST(LargeNumberAgainstGmp, OrderAndSteps) {
  DigitSource source(kRandomStart + 3);
  for (int round = 0; round < kRounds; ++round) {
    const std::string a = source.Next(126);
    // Two independent draws are rarely equal, so every third round compares a value with its own
    // copy.
    const std::string b = round % 3 == 0 ? a : source.Next(126);
    const LargeNumber x = LargeNumber::StringToLargeNumber(a);
    const LargeNumber y = LargeNumber::StringToLargeNumber(b);
    // The sign is -1, 0 or 1, so Equals must return exactly these and not just any negative or
    // positive number.
    const int want = sgn(mpz_class(a) - mpz_class(b));
    ASSERT_EQ(x.Equals(y), want) << a << " vs " << b;

    LargeNumber up = x;
    up.AddOne();
    mpz_class upWant = mpz_class(a) + 1;
    if (upWant > LargestValue()) {
      upWant = LargestValue();
    }
    ASSERT_TRUE(WellFormed(up));
    ASSERT_EQ(ValueOf(up), upWant) << a << " + 1";

    LargeNumber down = x;
    down.SubOne();
    mpz_class downWant = mpz_class(a) - 1;
    if (downWant < 0) {
      downWant = 0;
    }
    ASSERT_TRUE(WellFormed(down));
    ASSERT_EQ(ValueOf(down), downWant) << a << " - 1";
  }
}

TEST(LargeNumberAgainstGmp, CountDisplay) {
  DigitSource source(kRandomStart + 4);
  // Kept across rounds, so groups or characters left from a longer earlier value would show up.
  LargeNumber ln;
  std::string label;
  for (int round = 0; round < kRounds; ++round) {
    const uint64_t count = source.Count();
    const uint64_t threshold = round % 2 == 0 ? 9999 : 99999;
    const int decimals = 1 + round % 2;
    mpz_class z;
    mpz_set_ui(z.get_mpz_t(), count);
    // Where unsigned long has 32 bits this stops the build, instead of letting GMP receive a cut
    // count.
    static_assert(sizeof(unsigned long) == sizeof(uint64_t), "mpz_set_ui takes the whole count");
    const std::string digits = z.get_str();
    const ExpectedShort expected = ShortFromDigits(digits);
    const std::string want =
        count > threshold ? (decimals == 2 ? expected.two : expected.one) : digits;
    CountDisplay::Show(count, label, ln, threshold, decimals);
    ASSERT_EQ(label, want) << count;
    // At or below the threshold Show leaves ln as an earlier round set it, so there is nothing to
    // compare.
    if (count > threshold) {
      ASSERT_EQ(ValueOf(ln), z) << count;
    }
  }
}

}  // namespace
}  // namespace pitfolk

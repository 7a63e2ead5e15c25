// The large-number parser and text forms against GMP: any bytes either throw
// std::invalid_argument or give the value GMP reads, and the text forms agree with it.
#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "large_number/large_number.h"

namespace {

using pitfolk::LargeNumber;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "large number mismatch: %s\n", what);
    std::abort();
  }
}

// Groups are stored least significant first, so the walk runs from the back: {567, 234, 1} becomes
// 1, then 1234, then 1234567.
mpz_class ValueOf(const LargeNumber& n) {
  mpz_class v = 0;
  for (auto it = n.number.rbegin(); it != n.number.rend(); ++it) v = v * 1000 + *it;
  return v;
}

// Ten to the 126th less one is 126 nines, or 42 groups of 999. It is the ceiling that sums are
// held to.
const mpz_class& Largest() {
  static const mpz_class value = [] {
    mpz_class v;
    mpz_ui_pow_ui(v.get_mpz_t(), 10, 126);
    return mpz_class(v - 1);
  }();
  return value;
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Parses TEXT, checking the outcome; returns whether it gave a number of at most 42 groups.
bool ParseChecked(std::string_view text, LargeNumber& out, mpz_class& value) {
  try {
    out = LargeNumber::StringToLargeNumber(text);
  } catch (const std::invalid_argument&) {
    // Empty text counts as all digits here, so the parser has to accept it.
    Check(!AllDigits(text), "digits refused");
    return false;
  }
  Check(AllDigits(text), "non-digits taken");
  // GMP refuses an empty string by throwing, so empty text is mapped to zero by hand.
  value = text.empty() ? mpz_class(0) : mpz_class(std::string(text), 10);
  Check(ValueOf(out) == value, "parsed value");
  for (int g : out.number) Check(g >= 0 && g <= 999, "group range");
  const std::string digits = out.LargeNumberToString();
  // Zero is written as empty text, where GMP would give "0".
  Check(digits == (value == 0 ? std::string() : value.get_str()), "full text");
  (void)out.LargeNumberToShortString();
  const std::string shortForm = out.LargeNumberToShortString(2);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  Check(shortForm.rfind(std::to_string(out.number.back()), 0) == 0,
        "short form starts with top group");
  // Longer numbers still get the checks above, but the arithmetic is compared only within 42
  // groups.
  return out.number.size() <= 42;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 400) return 0;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.find('|');
  std::string_view left = all.substr(0, cut);
  // Without a bar, cut + 1 would wrap to 0 and repeat the whole input, so the right side is left
  // empty, which reads as zero.
  std::string_view right = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
  LargeNumber a;
  LargeNumber b;
  mpz_class va;
  mpz_class vb;
  const bool aOk = ParseChecked(left, a, va);
  const bool bOk = ParseChecked(right, b, vb);
  // Both sides are parsed before this test, so a refused left side does not hide the right one.
  if (!aOk || !bOk) return 0;
  a.RemoveLeadingZeros();
  b.RemoveLeadingZeros();
  // Equals gives a three-way order, not a yes or no: 1, 0 or -1.
  const int order = a.Equals(b);
  Check(order == (va > vb ? 1 : va < vb ? -1 : 0), "order");
  LargeNumber sum;
  sum.Assign(a);
  sum.AddLargeNumber(b);
  // Addition stops at the ceiling: Largest() plus 1 is expected to stay Largest().
  const mpz_class expectedSum = va + vb > Largest() ? Largest() : mpz_class(va + vb);
  Check(ValueOf(sum) == expectedSum, "sum");
  LargeNumber difference;
  difference.Assign(a);
  difference.SubLargeNumber(b);
  // Subtraction stops at zero: 5 minus 7 is expected to give 0.
  Check(ValueOf(difference) == (va > vb ? mpz_class(va - vb) : mpz_class(0)), "difference");
  return 0;
}

#pragma once
// CountDisplay: how the game writes every 64-bit count (prices, currency, humans, objectives)
// into a label.
//
//   static void CountDisplay::Show(uint64_t count, std::string& labelText,
//                                  LargeNumber& numberLN, uint64_t threshold, int decimals,
//                                  std::string_view prefix = {}, std::string_view suffix = {});
//
//   count <= threshold: labelText = prefix + decimal digits of count + suffix; numberLN untouched.
//   count >  threshold: numberLN takes the count's value, then
//                       labelText = prefix + numberLN.LargeNumberToShortString(decimals) + suffix.
//
// The ConvertToLargeNumber... operations of the components call it with their own threshold and
// decimals, e.g. Show(price, priceText, priceLN, 9999, 1) gives "9999" and, for 10000, "10.0K".
// The human count passes its goal as suffix ("/7 Billion"), the objective its "Next Step: " as
// prefix. A caller that must keep its label above the threshold (the human count after the
// game is won) updates the number alone with numberLN.AssignCount(count).
//
// Runs on every credit, so it allocates nothing once labelText has room for the result and
// numberLN is one the caller keeps (it holds room for 42 groups from construction): digits are
// written by hand into stack buffers and appended. prefix and suffix must not view labelText.
#include <cstdint>
#include <string>
#include <string_view>

#include "large_number/large_number.h"

namespace pitfolk {

class CountDisplay {
 public:
  static void Show(uint64_t count, std::string& labelText, LargeNumber& numberLN,
                   uint64_t threshold, int decimals, std::string_view prefix = {},
                   std::string_view suffix = {});

  // Appends the decimal digits of count (no separators; 0 gives "0") to out.
  static void AppendDigits(uint64_t count, std::string& out);
};

}  // namespace pitfolk

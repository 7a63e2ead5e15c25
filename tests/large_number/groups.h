#pragma once
// Building and reading numbers by their groups, least significant first, for the tests.
#include <string>
#include <vector>

#include "large_number/large_number.h"

namespace pitfolk::testing {

inline LargeNumber FromGroups(std::vector<int> groups) {
  LargeNumber n;
  n.number = std::move(groups);
  return n;
}

inline LargeNumber FromText(const std::string& digits) {
  return LargeNumber::StringToLargeNumber(digits);
}

// The largest value, 42 groups of 999.
inline LargeNumber Largest() {
  return FromGroups(std::vector<int>(LargeNumber::MAX_SEGMENTS, 999));
}

// 10^126 - 2, the largest value minus one.
inline std::vector<int> LargestMinusOne() {
  std::vector<int> g(LargeNumber::MAX_SEGMENTS, 999);
  g[0] = 998;
  return g;
}

}  // namespace pitfolk::testing

namespace pitfolk::testing {

// The magnitude names as the game shows them, index i for numbers of i + 1 groups.
inline const std::vector<std::string>& SuffixTable() {
  static const std::vector<std::string> names = {
      "None",
      "K",
      "M",
      "B",
      "T",
      "Quadrillion",
      "Qintillion",
      "Sextillion",
      "Septillion",
      "Octillion",
      "Nonillion",
      "Decillion",
      "Undecillion",
      "Duodecillion",
      "Tredecillion",
      "Quattuordecillion",
      "Quindecillion",
      "Sexdecillion",
      "Septendecillion",
      "Octodecillion",
      "Novemdecillion",
      "Vigintillion",
      "Unvigintillion",
      "Duovigintillion",
      "Trevigintillion",
      "Quattuorvigintillion",
      "Quinvigintillion",
      "Sexvigintillion",
      "Septenvigintillion",
      "Octovigintillion",
      "Novemvigintillion",
      "Trigintillion",
      "Untrigintillion",
      "Duotrigintillion",
      "Trestrigintillion",
      "Quattuortrigintillion",
      "Quinquatrigintillion",
      "Sestrigintillion",
      "Septentrigintillion",
      "Octotrigintillion",
      "Noventrigintillion",
      "Quadragintillion",
  };
  return names;
}

}  // namespace pitfolk::testing

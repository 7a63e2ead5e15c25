#pragma once
// "00" "01" ... "99": two digits per step halves the divisions when writing numbers by hand.
#include <cstddef>
#include <cstring>

namespace pitfolk {

struct DigitPairs {
  char text[200];

  constexpr DigitPairs() : text() {
    for (std::size_t i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }

  // Writes the two digits of v (0..99); returns the end.
  char* WritePair(char* out, unsigned v) const {
    std::memcpy(out, text + 2 * static_cast<std::size_t>(v), 2);
    return out + 2;
  }

  // Writes v (0..999) without leading zeros; returns the end.
  char* WriteSmall(char* out, unsigned v) const {
    if (v >= 100) {
      *out = static_cast<char>('0' + v / 100);
      return WritePair(out + 1, v % 100);
    }
    if (v >= 10) {
      return WritePair(out, v);
    }
    *out = static_cast<char>('0' + v);
    return out + 1;
  }

  // Writes v (0..999) as exactly three digits; returns the end.
  char* WriteThree(char* out, unsigned v) const {
    *out = static_cast<char>('0' + v / 100);
    return WritePair(out + 1, v % 100);
  }
};

inline constexpr DigitPairs kDigitPairs;

}  // namespace pitfolk

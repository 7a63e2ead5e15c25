/*
 * Turns a 64-bit count into label text, as plain digits up to the threshold and through the large
 * number's short form above it, with the prefix and suffix around either.
 */
#include "large_number/count_display.h"

#include <cstddef>
#include <cstring>

#include "large_number/digit_pairs.h"

namespace pitfolk {

void CountDisplay::AppendDigits(uint64_t count, std::string& out) {
  // 2^64 - 1 has 20 digits.
  char buf[20];
  char* p = buf + sizeof buf;
  // Digits fill the buffer from its end: 12345 writes 45, then 23, and the leftover 1 takes the
  // single-digit branch, which also gives 0 its digit.
  while (count >= 100) {
    const auto pair = static_cast<unsigned>(count % 100);
    count /= 100;
    p -= 2;
    kDigitPairs.WritePair(p, pair);
  }
  if (count >= 10) {
    p -= 2;
    kDigitPairs.WritePair(p, static_cast<unsigned>(count));
  } else {
    *--p = static_cast<char>('0' + count);
  }
  out.append(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

void CountDisplay::Show(uint64_t count, std::string& labelText, LargeNumber& numberLN,
                        uint64_t threshold, int decimals, std::string_view prefix,
                        std::string_view suffix) {
  labelText.assign(prefix);
  if (count > threshold) {
    numberLN.AssignCount(count);
    numberLN.AppendShortString(decimals, labelText);
  } else {
    AppendDigits(count, labelText);
  }
  labelText.append(suffix);
}

}  // namespace pitfolk

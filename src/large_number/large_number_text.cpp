// Text forms of LargeNumber: full digits, parse, short form with a magnitude name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "large_number/digit_pairs.h"
#include "large_number/large_number.h"

namespace pitfolk {

namespace {

constexpr std::array<std::string_view, LargeNumber::MAX_SEGMENTS> kSuffixNames = {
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

// The names again, padded to a fixed width so the short form copies one with a fixed-size move.
struct PaddedName {
  char text[24];
  std::size_t size;
};

constexpr std::array<PaddedName, LargeNumber::MAX_SEGMENTS> PadNames() {
  std::array<PaddedName, LargeNumber::MAX_SEGMENTS> padded{};
  for (std::size_t i = 0; i < padded.size(); ++i) {
    const std::string_view name = kSuffixNames[i];
    for (std::size_t c = 0; c < sizeof padded[i].text; ++c) {
      padded[i].text[c] = c < name.size() ? name[c] : ' ';
    }
    padded[i].size = name.size();
  }
  return padded;
}
constexpr std::array<PaddedName, LargeNumber::MAX_SEGMENTS> kPaddedNames = PadNames();
static_assert(kPaddedNames[36].size == 20, "names fit the padded width");

bool InGroupRange(int g) {
  return g >= 0 && g < 1000;
}

// Writes v in decimal with at least minDigits digits (zero-padded after any sign); returns the
// end. Groups are 0..999 in practice, but a hand-edited list must not break the text.
char* WriteInt(char* out, int64_t v, int minDigits) {
  if (v < 0) {
    *out++ = '-';
  }
  uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char tmp[20];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n < minDigits) {
    tmp[n++] = '0';
  }
  while (n > 0) {
    *out++ = tmp[--n];
  }
  return out;
}

// The three digits of an in-range group, or the padded form of any other value.
char* WriteGroup3(char* out, int g) {
  if (g >= 0 && g < 1000) {
    out[0] = static_cast<char>('0' + g / 100);
    out[1] = static_cast<char>('0' + g / 10 % 10);
    out[2] = static_cast<char>('0' + g % 10);
    return out + 3;
  }
  if (g <= 99) {
    *out++ = '0';
  }
  if (g <= 9) {
    *out++ = '0';
  }
  return WriteInt(out, g, 1);
}

// The offending text for a message: short, with control and non-ASCII bytes escaped.
std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  out += text.size() > kShown ? "\"..." : "\"";
  return out;
}

}  // namespace

std::string_view LargeNumber::SuffixName(Suffixes suffix) {
  return SuffixName(static_cast<int>(suffix));
}

std::string_view LargeNumber::SuffixName(int index) {
  if (index < 0 || index >= MAX_SEGMENTS) {
    return {};
  }
  return kSuffixNames[static_cast<std::size_t>(index)];
}

std::string LargeNumber::LargeNumberToString() const {
  std::string out;
  // In-range groups take three characters; a hand-edited one up to thirteen.
  out.resize(number.size() * 13);
  char* const begin = out.data();
  char* end = begin;
  for (std::size_t i = number.size(); i-- > 0;) {
    end = WriteGroup3(end, number[i]);
  }
  const char* first = begin;
  while (first != end && *first == '0') {
    ++first;
  }
  out.resize(static_cast<std::size_t>(end - begin));
  out.erase(0, static_cast<std::size_t>(first - begin));
  return out;
}

LargeNumber LargeNumber::StringToLargeNumber(std::string_view p_str) {
  for (std::size_t i = 0; i < p_str.size(); ++i) {
    const char c = p_str[i];
    if (c < '0' || c > '9') {
      throw std::invalid_argument("LargeNumber: " + Quote(p_str) +
                                  " is not a whole decimal number (only digits 0-9 allowed; bad "
                                  "character at position " +
                                  std::to_string(i) + ")");
    }
  }
  LargeNumber result;
  result.number.clear();
  result.number.reserve(p_str.size() / 3 + 1);
  // Three digits at a time from the right: the last chunk is group 0.
  std::size_t end = p_str.size();
  while (end > 0) {
    const std::size_t begin = end >= 3 ? end - 3 : 0;
    int g = 0;
    for (std::size_t i = begin; i < end; ++i) {
      g = g * 10 + (p_str[i] - '0');
    }
    result.number.push_back(g);
    end = begin;
  }
  if (result.number.empty()) {
    result.number.push_back(0);
  }
  result.RemoveLeadingZeros();
  return result;
}

std::size_t LargeNumber::WriteShortString(int numberAfterPoint, bool withSpace, char* out) const {
  char* p = out;
  if (number.empty()) {
    *p++ = '0';
    return 1;
  }
  const std::size_t g = number.size();
  const int top = number[g - 1];
  p = InGroupRange(top) ? kDigitPairs.WriteSmall(p, static_cast<unsigned>(top))
                        : WriteInt(p, top, 1);
  if (g == 1) {
    return static_cast<std::size_t>(p - out);
  }

  // The fraction is the next group truncated, never rounded.
  const int next = number[g - 2];
  const bool fast = InGroupRange(next);
  const auto unext = static_cast<unsigned>(next);
  if (withSpace) {
    *p++ = '.';
    p = fast ? kDigitPairs.WriteThree(p, unext) : WriteInt(p, next, 3);
    *p++ = ' ';
  } else if (numberAfterPoint == 2) {
    *p++ = '.';
    p = fast ? kDigitPairs.WritePair(p, unext / 10) : WriteInt(p, next / 10, 2);
  } else if (numberAfterPoint == 1) {
    *p++ = '.';
    if (fast) {
      *p++ = static_cast<char>('0' + unext / 100);
    } else {
      p = WriteInt(p, next / 100, 1);
    }
  }

  const std::size_t index = g - 1;
  if (index < kPaddedNames.size()) {
    std::memcpy(p, kPaddedNames[index].text, sizeof kPaddedNames[index].text);
    p += kPaddedNames[index].size;
  } else {
    // No name past 42 groups: the member's index in digits, as an unnamed enum value reads.
    p = WriteInt(p, static_cast<int64_t>(index), 1);
  }
  return static_cast<std::size_t>(p - out);
}

std::string LargeNumber::LargeNumberToShortString(int numberAfterPoint) const {
  char buf[kShortCapacity];
  return std::string(buf, WriteShortString(numberAfterPoint, false, buf));
}

std::string LargeNumber::LargeNumberToShortString() const {
  char buf[kShortCapacity];
  return std::string(buf, WriteShortString(0, true, buf));
}

void LargeNumber::AppendShortString(int numberAfterPoint, std::string& out) const {
  char buf[kShortCapacity];
  out.append(buf, WriteShortString(numberAfterPoint, false, buf));
}

}  // namespace pitfolk

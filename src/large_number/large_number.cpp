// Value and arithmetic of LargeNumber; the text forms live in large_number_text.cpp.
#include "large_number/large_number.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pitfolk {

namespace {

constexpr int kBase = 1000;
constexpr int kMaxGroup = kBase - 1;
constexpr std::size_t kMaxGroups = LargeNumber::MAX_SEGMENTS;

static_assert(sizeof(int) == 4, "groups are signed 32-bit integers");

}  // namespace

LargeNumber::LargeNumber() : LargeNumber(0) {}

LargeNumber::LargeNumber(int p_number) {
  number.reserve(kMaxGroups);
  number.push_back(std::clamp(p_number, 0, kMaxGroup));
}

void LargeNumber::EnsureGroup() {
  if (number.empty()) {
    number.push_back(0);
  }
}

void LargeNumber::Saturate() {
  number.assign(kMaxGroups, kMaxGroup);
}

void LargeNumber::RemoveLeadingZeros() {
  while (number.size() > 1 && number.back() == 0) {
    number.pop_back();
  }
}

void LargeNumber::AddOne() {
  EnsureGroup();
  if (++number[0] < kBase) {
    return;
  }
  number[0] = 0;
  AddOne(1);
}

void LargeNumber::AddOne(int p_count) {
  EnsureGroup();
  if (p_count < 0 || static_cast<std::size_t>(p_count) > number.size()) {
    throw std::out_of_range("LargeNumber::AddOne: group " + std::to_string(p_count) +
                            " is outside 0.." + std::to_string(number.size()));
  }
  for (auto k = static_cast<std::size_t>(p_count);; ++k) {
    if (k == number.size()) {
      if (k < kMaxGroups) {
        number.push_back(1);
      } else {
        Saturate();
      }
      return;
    }
    if (++number[k] < kBase) {
      return;
    }
    number[k] = 0;
  }
}

void LargeNumber::SubOne() {
  EnsureGroup();
  if (--number[0] < 0) {
    if (number.size() >= 2) {
      SubOne(1);
    } else {
      number[0] = 0;
    }
  }
  RemoveLeadingZeros();
}

void LargeNumber::SubOne(int p_count) {
  if (p_count < 1) {
    throw std::out_of_range("LargeNumber::SubOne: borrow position " + std::to_string(p_count) +
                            " must be 1 or more");
  }
  for (auto i = static_cast<std::size_t>(p_count); i < number.size(); ++i) {
    if (number[i] != 0) {
      --number[i];
      std::fill(number.begin(), number.begin() + static_cast<std::ptrdiff_t>(i), kMaxGroup);
      break;
    }
    number[i - 1] = 0;
  }
  // A borrow from the top group can leave it 0; keep the normal form comparisons rely on.
  RemoveLeadingZeros();
}

void LargeNumber::AddLargeNumber(const LargeNumber& p_amount) {
  EnsureGroup();
  // Read the operand's length first: it may be this very number.
  const std::size_t m = p_amount.number.size();
  if (number.size() < m) {
    number.resize(m, 0);
  }
  const int* b = p_amount.number.data();
  int* a = number.data();
  const std::size_t n = number.size();

  int carry = 0;
  std::size_t i = 0;
  for (; i < m; ++i) {
    int s = a[i] + b[i] + carry;
    carry = s >= kBase ? 1 : 0;
    a[i] = s - carry * kBase;
  }
  for (; carry != 0 && i < n; ++i) {
    if (++a[i] < kBase) {
      carry = 0;
    } else {
      a[i] = 0;
    }
  }
  if (carry != 0) {
    // A carry out of the top group: a 43rd group means the sum is past the largest value.
    if (n >= kMaxGroups) {
      Saturate();
      return;
    }
    number.push_back(carry);
  }
  RemoveLeadingZeros();
  if (number.size() > kMaxGroups) {
    Saturate();
  }
}

void LargeNumber::AddLargeNumber(int count, int carry) {
  if (count < 0 || static_cast<std::size_t>(count) >= number.size()) {
    throw std::out_of_range("LargeNumber::AddLargeNumber: group " + std::to_string(count) +
                            " is outside 0.." + std::to_string(number.size()) + " (exclusive)");
  }
  if (carry < 0) {
    throw std::invalid_argument("LargeNumber::AddLargeNumber: carry " + std::to_string(carry) +
                                " is negative");
  }
  // 64-bit so a large carry plus a group cannot overflow.
  int64_t c = carry;
  for (auto k = static_cast<std::size_t>(count);;) {
    const int64_t s = c + number[k];
    if (s < kBase) {
      number[k] = static_cast<int>(s);
      return;
    }
    number[k] = static_cast<int>(s % kBase);
    c = s / kBase;
    if (++k == number.size()) {
      // New top groups, each kept within 0..999 however large the carry was.
      while (c > 0) {
        number.push_back(static_cast<int>(c % kBase));
        c /= kBase;
      }
      return;
    }
  }
}

void LargeNumber::SubLargeNumber(const LargeNumber& p_amount) {
  if (Equals(p_amount) <= 0) {
    number.assign(1, 0);
    return;
  }
  // this > p_amount, so the operand has no more groups than this (and is not this).
  const std::size_t m = p_amount.number.size();
  const std::size_t n = number.size();
  const int* b = p_amount.number.data();
  int* a = number.data();

  int borrow = 0;
  std::size_t i = 0;
  for (; i < m; ++i) {
    int d = a[i] - b[i] - borrow;
    borrow = d < 0 ? 1 : 0;
    a[i] = d + borrow * kBase;
  }
  for (; borrow != 0 && i < n; ++i) {
    if (--a[i] >= 0) {
      borrow = 0;
    } else {
      a[i] = kMaxGroup;
    }
  }
  RemoveLeadingZeros();
  if (number.size() > kMaxGroups) {
    Saturate();
  }
}

void LargeNumber::Assign(const LargeNumber& p_num) {
  if (this == &p_num) {
    return;
  }
  number.assign(p_num.number.begin(), p_num.number.end());
}

int LargeNumber::Equals(const LargeNumber& p_compare) const {
  static constexpr int kZero = 0;
  // An empty list counts as the single group 0.
  const int* a = number.empty() ? &kZero : number.data();
  const std::size_t na = number.empty() ? 1 : number.size();
  const int* b = p_compare.number.empty() ? &kZero : p_compare.number.data();
  const std::size_t nb = p_compare.number.empty() ? 1 : p_compare.number.size();

  if (na != nb) {
    return na > nb ? 1 : -1;
  }
  for (std::size_t i = na; i-- > 0;) {
    if (a[i] != b[i]) {
      return a[i] > b[i] ? 1 : -1;
    }
  }
  return 0;
}

void LargeNumber::ClampList() {
  if (number.size() <= kMaxGroups) {
    return;
  }
  number.resize(kMaxGroups);
  RemoveLeadingZeros();
}

void LargeNumber::AssignCount(uint64_t count) {
  // Two splits by 10^9 leave three independent 32-bit pieces, so the seven groups come out
  // without one long chain of 64-bit divisions.
  constexpr uint64_t kBillion = 1000000000;
  const uint64_t high = count / kBillion;
  const auto low = static_cast<uint32_t>(count - high * kBillion);
  const uint64_t top = high / kBillion;  // 0..18
  const auto middle = static_cast<uint32_t>(high - top * kBillion);
  const int groups[7] = {
      static_cast<int>(low % 1000),
      static_cast<int>(low / 1000 % 1000),
      static_cast<int>(low / 1000000),
      static_cast<int>(middle % 1000),
      static_cast<int>(middle / 1000 % 1000),
      static_cast<int>(middle / 1000000),
      static_cast<int>(top),
  };
  std::size_t g = 7;
  while (g > 1 && groups[g - 1] == 0) {
    --g;
  }
  number.assign(groups, groups + g);
}

}  // namespace pitfolk

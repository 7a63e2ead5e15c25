#pragma once
// The price of the next building or upgrade: start × base^n in single precision, truncated
// toward zero to a 64-bit count. Prices are compared with the currency and shown, so the
// single-precision rounding is part of the game (5000 × 1.3² costs 8449, not 8450).
#include <cstdint>

namespace pitfolk {

class PriceFormula {
 public:
  // Where a price too large for 64 bits is held; no balance can reach it.
  static constexpr uint64_t kCeiling = UINT64_MAX;

  // n is the number already owned; n = 0 gives the start.
  [[nodiscard]] static uint64_t Price(float start, float base, int32_t n);
  // A single-precision amount truncated toward zero; 2^64 and above (and NaN) give the ceiling,
  // anything below 1 gives 0.
  [[nodiscard]] static uint64_t Truncate(float amount);
};

}  // namespace pitfolk

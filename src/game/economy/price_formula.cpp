#include "game/economy/price_formula.h"

#include <cmath>

namespace pitfolk {

uint64_t PriceFormula::Price(float start, float base, int32_t n) {
  // The power is the single-precision value nearest the exact one (powers of two are exact);
  // the product with the start is rounded once more to single precision.
  const float power =
      static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(n)));
  const float price = power * start;
  return Truncate(price);
}

uint64_t PriceFormula::Truncate(float amount) {
  // 2^64 is exactly representable; every float below it converts without overflow.
  constexpr float kTwoTo64 = 18446744073709551616.0f;
  if (std::isnan(amount) || amount >= kTwoTo64) return kCeiling;
  if (amount < 1.0f) return 0;
  return static_cast<uint64_t>(amount);
}

}  // namespace pitfolk

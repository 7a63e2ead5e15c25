/*
 * Does the rate arithmetic so that results stop at the type's limits and NaN counts as 0. Two
 * 32-bit values are added or multiplied in 64 bits, where they cannot overflow, and then clamped;
 * floats are compared with the limit first, because casting an out-of-range float is undefined.
 */
#include "game/economy/production_rate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pitfolk {

namespace {
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
}  // namespace

// Truncates toward zero: 39.2 gives 39 and -1.5 gives -1.
int32_t ProductionRate::PerBuilding(float productivity) {
  if (std::isnan(productivity)) return 0;
  // 2^31 is exact in single precision; everything strictly inside converts safely.
  constexpr float kLimit = 2147483648.0f;
  if (productivity >= kLimit) return std::numeric_limits<int32_t>::max();
  if (productivity <= -kLimit) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(productivity);
}

int32_t ProductionRate::Add(int32_t a, int32_t b) {
  return Clamp32(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

int32_t ProductionRate::Times(int32_t count, int32_t perBuilding) {
  return Clamp32(static_cast<int64_t>(count) * static_cast<int64_t>(perBuilding));
}

int64_t ProductionRate::TruncateProduct(float product) {
  if (std::isnan(product)) return 0;
  // The largest int64_t has no exact float, so the test is against 2^63 itself, with >=.
  constexpr float kLimit = 9223372036854775808.0f;  // 2^63
  if (product >= kLimit) return std::numeric_limits<int64_t>::max();
  if (product <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(product);
}

}  // namespace pitfolk

#pragma once
// Whole humans per second from float productivities. The rate is a 32-bit count, so sums and
// products stop at its limits instead of wrapping (productivities double with every upgrade).
#include <cstdint>

namespace pitfolk {

class ProductionRate {
 public:
  // One building's rate: its productivity truncated toward zero.
  [[nodiscard]] static int32_t PerBuilding(float productivity);
  [[nodiscard]] static int32_t Add(int32_t a, int32_t b);
  [[nodiscard]] static int32_t Times(int32_t count, int32_t perBuilding);
  // A single-precision product truncated toward zero, held inside the 64-bit range.
  [[nodiscard]] static int64_t TruncateProduct(float product);
};

}  // namespace pitfolk

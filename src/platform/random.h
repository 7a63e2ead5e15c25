#pragma once
// Seedable random source (xoshiro128**), the same sequence on every platform.
#include <cstdint>

namespace pitfolk {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float value();
  std::uint32_t NextU32();

 private:
  std::uint32_t s_[4] = {};
};

}  // namespace pitfolk

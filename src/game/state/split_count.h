#pragma once
// An unsigned 64-bit counter as the store holds it: two 32-bit ints, the quotient and the
// remainder by 2147483647 (the largest 32-bit int, not 2^31).
#include <cstdint>

#include "game/state/save_keys.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

struct SplitCount {
  static constexpr int64_t kDivisor = 2147483647;
  // The largest count two 32-bit keys can hold: quotient and remainder both at their largest.
  static constexpr uint64_t kMaxStored =
      static_cast<uint64_t>(kDivisor) * static_cast<uint64_t>(kDivisor) + (kDivisor - 1);

  int32_t quotient = 0;
  int32_t remainder = 0;

  // Counts above kMaxStored are kept as kMaxStored: a wrapped quotient would read back as a
  // small, wrong count.
  [[nodiscard]] static SplitCount Split(uint64_t count);
  // Quotient times the divisor plus remainder, each sign-extended, in 64-bit arithmetic.
  [[nodiscard]] uint64_t Join() const;

  // Reads both keys with their own defaults (the human count's remainder reads as 1). The game
  // never writes a negative half; one from an edited store reads as its default, said in `log`.
  [[nodiscard]] static uint64_t Load(const KeyValueStore& store, const SplitCountKeys& keys,
                                     Log* log = nullptr);
  // Writes the quotient key, then the remainder key.
  static void Save(KeyValueStore& store, const SplitCountKeys& keys, uint64_t count);

  bool operator==(const SplitCount&) const = default;
};

}  // namespace pitfolk

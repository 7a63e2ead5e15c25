#include "game_flow/split_count.h"

namespace pitfolk {

SplitCount SplitCount::Split(uint64_t count) {
  if (count > kMaxStored) count = kMaxStored;
  const auto divisor = static_cast<uint64_t>(kDivisor);
  return {static_cast<int32_t>(count / divisor), static_cast<int32_t>(count % divisor)};
}

uint64_t SplitCount::Join() const {
  // A negative key (never written by the game) wraps as the unsigned sum of its sign extension.
  int64_t value = static_cast<int64_t>(quotient) * kDivisor + static_cast<int64_t>(remainder);
  return static_cast<uint64_t>(value);
}

uint64_t SplitCount::Load(const KeyValueStore& store, const SplitCountKeys& keys) {
  return SplitCount{ReadKey(store, keys.quotient), ReadKey(store, keys.remainder)}.Join();
}

void SplitCount::Save(KeyValueStore& store, const SplitCountKeys& keys, uint64_t count) {
  SplitCount split = Split(count);
  WriteKey(store, keys.quotient, split.quotient);
  WriteKey(store, keys.remainder, split.remainder);
}

}  // namespace pitfolk

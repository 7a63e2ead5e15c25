#include "game/state/split_count.h"

#include <string>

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

namespace {
int32_t ReadHalf(const KeyValueStore& store, const IntKey& key, Log* log) {
  const int32_t value = ReadKey(store, key);
  if (value >= 0) return value;
  // Sign-extended it would join into a count near 2^64: an instant win, or a fortune.
  if (log != nullptr) {
    log->Line("Stored " + std::string(key.name) + " is " + std::to_string(value) +
              ", below zero: read as " + std::to_string(key.def));
  }
  return key.def;
}
}  // namespace

uint64_t SplitCount::Load(const KeyValueStore& store, const SplitCountKeys& keys, Log* log) {
  return SplitCount{ReadHalf(store, keys.quotient, log), ReadHalf(store, keys.remainder, log)}
      .Join();
}

void SplitCount::Save(KeyValueStore& store, const SplitCountKeys& keys, uint64_t count) {
  SplitCount split = Split(count);
  WriteKey(store, keys.quotient, split.quotient);
  WriteKey(store, keys.remainder, split.remainder);
}

}  // namespace pitfolk

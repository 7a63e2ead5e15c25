#pragma once
// The two level numbers in the store.
#include <cstdint>

namespace pitfolk {

class KeyValueStore;

class SaveManager {
 public:
  SaveManager() = delete;

  static void SetCurrentLevel(KeyValueStore& store, int32_t value);
  [[nodiscard]] static int32_t GetCurrentLevel(const KeyValueStore& store);
  static void SetLevelToPlay(KeyValueStore& store, int32_t value);
  [[nodiscard]] static int32_t GetLevelToPlay(const KeyValueStore& store);
};

}  // namespace pitfolk

/*
 * Reads and writes two level numbers, each under its own key, in the store the caller passes in;
 * no copy is kept here and no range is checked.
 */
#include "game/flow/save_manager.h"

#include "game/state/save_keys.h"

namespace pitfolk {

void SaveManager::SetCurrentLevel(KeyValueStore& store, int32_t value) {
  WriteKey(store, save_keys::kCurrentLevel, value);
}

int32_t SaveManager::GetCurrentLevel(const KeyValueStore& store) {
  return ReadKey(store, save_keys::kCurrentLevel);
}

void SaveManager::SetLevelToPlay(KeyValueStore& store, int32_t value) {
  WriteKey(store, save_keys::kLevelToPlay, value);
}

int32_t SaveManager::GetLevelToPlay(const KeyValueStore& store) {
  return ReadKey(store, save_keys::kLevelToPlay);
}

}  // namespace pitfolk

#include "game/state/current_scene.h"

#include <cstdint>

#include "game/state/save_keys.h"
#include "game/state/scene_names.h"
#include "platform/platform.h"

namespace pitfolk {

bool StoredSceneIsMain(const Platform& platform) {
  if (!platform.hasStore()) return true;
  // Asked by every agent on every step; the answer holds until the store changes.
  thread_local std::uint64_t seen = 0;
  thread_local bool isMain = false;
  const KeyValueStore& store = platform.store();
  if (store.revision() != seen) {
    isMain = ReadKey(store, save_keys::kSceneName) == scene_names::kMain;
    seen = store.revision();
  }
  return isMain;
}

bool ActiveSceneIsMain(const Platform& platform) {
  return platform.scenes.activeSceneName() == scene_names::kMain;
}

}  // namespace pitfolk

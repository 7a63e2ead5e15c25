/*
 * Tells whether the main scene is the saved one or the one now active; the two can differ.
 */
#include "game_flow/current_scene.h"

#include "game_flow/save_keys.h"
#include "game_flow/scene_names.h"
#include "platform/platform.h"

namespace pitfolk {

bool StoredSceneIsMain(const Platform& platform) {
  // Without a store, the main scene is assumed.
  return !platform.hasStore() ||
         ReadKey(platform.store(), save_keys::kSceneName) == scene_names::kMain;
}

bool ActiveSceneIsMain(const Platform& platform) {
  return platform.scenes.activeSceneName() == scene_names::kMain;
}

}  // namespace pitfolk

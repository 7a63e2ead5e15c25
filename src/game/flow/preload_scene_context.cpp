#include "game/flow/preload_scene_context.h"

#include <string>

#include "game/state/save_keys.h"
#include "game/state/scene_names.h"
#include "platform/platform.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

void PreloadSceneContext::OnCreate() {
  SceneContextManager::OnCreate();
  TarvikPlexa::SubscribeOnInitFinishedEvent([this, alive = alive_] {
    if (*alive) PlexaSetupComplete();
  });
}

void PreloadSceneContext::OnDestroy() {
  *alive_ = false;
  SceneContextManager::OnDestroy();
}

void PreloadSceneContext::PlexaSetupComplete() {
  Platform& p = platform();
  std::string name = p.hasStore() ? ReadKey(p.store(), save_keys::kSceneName)
                                  : std::string(save_keys::kSceneName.def);
  const bool playScene = name == scene_names::kMain || name == scene_names::kMainCats;
  if (!playScene || !p.scenes.HasScene(name)) {
    // A damaged store must not leave the player on the preload screen (or a demo) for good.
    p.log.Line("Stored scene '" + name + "' is " +
               (p.scenes.HasScene(name) ? "not a play scene" : "not in the build") + "; opening '" +
               scene_names::kMain + "'");
    name = scene_names::kMain;
    // The game goes on in "Main": its goal label and the next game follow the store.
    if (p.hasStore()) WriteKey(p.store(), save_keys::kSceneName, name);
  }
  p.scenes.LoadScene(name);
}

}  // namespace pitfolk

#pragma once
// The preload scene's context: waits for the publisher services to finish initialising, then
// opens the play scene the store names.
#include <memory>

#include "game/flow/scene_context_manager.h"

namespace pitfolk {

class PreloadSceneContext : public SceneContextManager {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void PlexaSetupComplete();

 private:
  // The init callback may outlive this scene; it checks this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pitfolk

#include "scenes/preload_scene_builder.h"

#include "game/flow/game_manager.h"
#include "game/flow/preload_scene_context.h"
#include "platform/camera.h"
#include "platform/scene/scene.h"

namespace pitfolk {

void PreloadSceneBuilder::Build(Scene& scene, LevelManager* levels) {
  // The survivor first, so the context finds it when it registers.
  scene.CreateObject("GameManager").AddComponent<GameManager>()._LevelManager = levels;
  scene.CreateObject("PreloadSceneContext").AddComponent<PreloadSceneContext>();
  // Something for the window to clear to while the services start.
  auto& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
  camera.backgroundColor = {0.12f, 0.16f, 0.26f, 1.0f};
}

}  // namespace pitfolk

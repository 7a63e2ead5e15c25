#pragma once
// The preload scene: the surviving game manager and the context that waits for the publisher
// services before opening the stored play scene.
namespace pitfolk {

class LevelManager;
class Scene;

class PreloadSceneBuilder {
 public:
  PreloadSceneBuilder() = delete;

  // levels: the game manager's level list (may be null: this game has no level templates).
  static void Build(Scene& scene, LevelManager* levels);
};

}  // namespace pitfolk

#pragma once
// Builds a play scene ("Main", "Main_Cats") from its scene data: the field, the camera, the
// controller with every editor-set value, and the screens with their buttons bound.
#include "scenes/play_scene_data.h"
#include "scenes/play_scene_objects.h"
#include "scenes/screen_layout.h"

namespace pitfolk {

class GameObject;
class Scene;

class PlaySceneBuilder {
 public:
  PlaySceneBuilder(Scene& scene, const PlaySceneData& data, const ScreenLayout& layout)
      : scene_(scene), data_(data), layout_(layout) {}

  PlaySceneObjects Build();

 private:
  GameObject& Make(const std::string& name, GameObject* parent = nullptr);
  void BuildCamera();
  void BuildField();
  void BuildBuildings();
  void BuildParticles();
  void BuildController();
  void BuildScreens();
  void BuildHud(GameObject& canvas);
  void BuildFeedback(GameObject& canvas);
  void BuildShop(GameObject& canvas);
  void BuildPopUps(GameObject& canvas);
  void BuildRewardWheel(GameObject& canvas);
  void BindButtons();

  Scene& scene_;
  const PlaySceneData& data_;
  const ScreenLayout& layout_;
  PlaySceneObjects objects_;
};

}  // namespace pitfolk

#pragma once
// What the play scene builder made: the components of the game flow and every named object, so
// the builders of the subsystems built on the game flow (agents, shops, boosts) can attach their
// components to them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace pitfolk {

class Camera;
class CameraController;
class CheckInternet;
class FeverTimer;
class FleeingSchedule;
class GameEvents;
class MovingHole;
class SizeBoost;
class GameObject;
class MainSceneManager;
class ParticleEffect;
class UIManager;

struct PlaySceneObjects {
  MainSceneManager* mainSceneManager = nullptr;
  UIManager* uiManager = nullptr;
  CheckInternet* checkInternet = nullptr;
  Camera* camera = nullptr;
  CameraController* cameraController = nullptr;
  // The scene's events and the boosts beside the controller.
  GameEvents* events = nullptr;
  FeverTimer* fever = nullptr;
  SizeBoost* sizeBoost = nullptr;
  MovingHole* movingHole = nullptr;
  FleeingSchedule* fleeing = nullptr;

  // Pool.listPos: one placeholder per agent.
  std::vector<GameObject*> poolPositions;
  // SpawnStickman's lists, in the order couple, laboratory, factory.
  std::vector<GameObject*> listZonesToSpawn;
  std::vector<GameObject*> buildings;
  std::vector<GameObject*> emptyBuildings;
  std::vector<ParticleEffect*> fxSpawnBuilding;
  // Segments of the reward wheel, in the order of the scene file's elementType.
  std::vector<GameObject*> wheelElement;

  // Every object the builder named, by name.
  std::map<std::string, GameObject*> named;
  [[nodiscard]] GameObject* Named(const std::string& name) const {
    auto it = named.find(name);
    return it != named.end() ? it->second : nullptr;
  }
  // The T on the object of that name, or null when either is missing.
  template <class T>
  [[nodiscard]] T* ComponentOn(const std::string& name) const {
    GameObject* g = Named(name);
    return g != nullptr ? g->GetComponent<T>() : nullptr;
  }
  // Adds the handler to the button's listeners; nothing when there is no button.
  static void Bind(Button* button, std::function<void()> handler) {
    if (button != nullptr) button->AddListener(std::move(handler));
  }
  // The same for the button on the object of that name.
  void OnClick(const std::string& name, std::function<void()> handler) const {
    Bind(ComponentOn<Button>(name), std::move(handler));
  }
  // A new root object that later sections can find by its name.
  GameObject& CreateNamed(Scene& scene, const std::string& name) {
    GameObject& o = scene.CreateObject(name);
    named.emplace(name, &o);
    return o;
  }
};

}  // namespace pitfolk

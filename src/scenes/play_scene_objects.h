#pragma once
// What the play scene builder made: the components of the game flow and every named object, so
// the builders of the subsystems built on the game flow (agents, shops, boosts) can attach their
// components to them.
#include <map>
#include <string>
#include <vector>

namespace pitfolk {

class Camera;
class CameraController;
class CheckInternet;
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
};

}  // namespace pitfolk

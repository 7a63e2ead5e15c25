#pragma once
// What the play scene builder made: the components of the game flow and every named object, so
// the builders of the subsystems built on the game flow (agents, shops, boosts) can attach their
// components to them.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace pitfolk {

class BoostTick;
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
  BoostTick* boostTick = nullptr;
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
  // One marker an objective, in the order of the scene file's objectives.
  std::vector<GameObject*> listObjectivesAchieved;

  // Every object the builder named, by name.
  std::map<std::string, GameObject*> named;
  // The scene file the objects were built from, for the message about a name none of them has.
  std::string file;
  // Names asked for that no object has, each once, in the order asked: the builder logs them
  // (a scene file and the code disagree), and the game goes on without that object.
  mutable std::vector<std::string> missing;
  [[nodiscard]] GameObject* Named(const std::string& name) const {
    auto it = named.find(name);
    if (it != named.end()) return it->second;
    if (std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
    return nullptr;
  }
  // Whether an object has the name, for the few objects a scene may leave out; asks quietly.
  [[nodiscard]] bool Has(const std::string& name) const { return named.count(name) != 0; }
  // "Main.toml: no object named 'shopButton' ...", one line for each missing name.
  [[nodiscard]] std::vector<std::string> MissingNames() const {
    std::vector<std::string> lines;
    for (const std::string& name : missing) {
      lines.push_back(file + ": no object named '" + name +
                      "' (neither the scene file nor screens.toml makes one)");
    }
    return lines;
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

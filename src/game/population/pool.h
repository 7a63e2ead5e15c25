#pragma once
// Every agent of the scene, made once at start from one template and recycled: idle agents
// wait here, inactive, until the field takes them.
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/prefab.h"

namespace pitfolk {

class GameObject;
class MainSceneManager;
class Stickman;

// What the running boosts change for the crowd, as their events tell it (scenes/ connects
// them): a fever makes the agents walk faster; while the moving hole is out they face it and
// nothing spawns, and once it is dragged they fall into it.
struct CrowdMode {
  bool feverRunning = false;
  bool sizeBoostRunning = false;
  bool movingHoleOut = false;
  bool movingHoleTouched = false;
  // The moving hole, editor-set.
  GameObject* movingHole = nullptr;
};

class Pool : public Component {
 public:
  CrowdMode mode;

  // Idle agents, all inactive.
  std::vector<Stickman*> list;
  // Editor-set placeholders, one per agent to make; only their world positions are used.
  std::vector<GameObject*> listPos;
  // Editor-set agent templates (different looks); one is copied for the whole scene.
  std::vector<Prefab> listAnimals;
  MainSceneManager* _mainSceneManager = nullptr;
  int32_t animalSelected = 0;

  void OnFirstFrame() override;
  void Describe(Report& report) const override;

  // Makes every agent of the scene from one template, inactive, under the agent container.
  void FirstBatch();
  // A random idle agent, still inactive, or null when none is left.
  Stickman* GetObject();
  // A random idle agent onto the field: on the controller's list, active, under the agent
  // container. False when none is left.
  bool PlaceAgentOnField();
  // Back to the idle list, made inactive; nothing else about the agent changes.
  void DestroyObjectPool(Stickman* obj);
};

}  // namespace pitfolk

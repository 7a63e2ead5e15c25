#pragma once
// Every agent of the scene, made once at start from one template and recycled: idle agents
// wait here, inactive, until the field takes them.
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/prefab.h"

namespace pitfolk {

class GameEvents;
class GameObject;
class GameState;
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

  // Editor-set: the container the agents live under and the pit they face and fall into. The
  // agents on the field are the game state's listStickmanInGame (every agent is in it or in
  // `list`), as are the finger's hold and the first-agents flag.
  GameObject* stickmanParent = nullptr;
  GameObject* hole = nullptr;
  // Editor-set, the controller's: which group of agents does its physics work this step, and
  // whether the game has started (until then the fingers do not play).
  const int32_t* idUpdate = nullptr;
  const bool* gameHasStarted = nullptr;
  // Editor-set screens: the tutorial hand, which a finger's first credit hides, and the fleeing
  // alert, which a catch hides.
  GameObject* handUI = nullptr;
  GameObject* fleeingAlertUI = nullptr;
  // Editor-set: the scene's counts and events.
  GameState* state = nullptr;
  GameEvents* events = nullptr;

  // Idle agents, all inactive.
  std::vector<Stickman*> list;
  // Editor-set placeholders, one per agent to make; only their world positions are used.
  std::vector<GameObject*> listPos;
  // Editor-set agent templates (different looks); one is copied for the whole scene.
  std::vector<Prefab> listAnimals;
  int32_t animalSelected = 0;

  void Describe(Report& report) const override;

  // Makes every agent of the scene from one template, inactive, under the agent container; each
  // knows its pool.
  void FirstBatch();
  // A random idle agent, still inactive, or null when none is left.
  Stickman* GetObject();
  // A random idle agent onto the field: on the controller's list, active, under the agent
  // container. False when none is left, or with no list to put it on.
  bool PlaceAgentOnField();
  // Back to the idle list, made inactive; nothing else about the agent changes.
  void DestroyObjectPool(Stickman* obj);

  // Whether the game has started; false without a controller.
  [[nodiscard]] bool GameHasStarted() const { return gameHasStarted != nullptr && *gameHasStarted; }
};

}  // namespace pitfolk

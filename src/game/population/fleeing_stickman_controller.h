#pragma once
// The fleeing event's first-time tutorial: remembers the agent that fled last and, the very
// first time on a device, stops it where it stands and keeps a pointer over it until it leaves
// the game, down the hole or escaped. Also holds the alert marker template the fleeing schedule's
// launch puts on an agent.
#include "platform/scene/component.h"
#include "platform/scene/prefab.h"

namespace pitfolk {

class GameObject;
class Pool;
class Stickman;

class FleeingStickmanController : public Component {
 public:
  // Editor-set screen-space pointer shown over the first fleeing agent.
  GameObject* firstTimeTuto = nullptr;
  // Editor-set: the crowd, whose field the report counts the fleeing agents of.
  Pool* crowd = nullptr;
  // The agent that fled last.
  Stickman* currentStickman = nullptr;
  // A fleeing agent was already launched on this device (the stored "FirstFleeingStickmanSpawned").
  bool firstSpawned = false;
  // The alert marker template; the fleeing schedule's fleeingAlertPrefab points here, so the
  // template lives exactly as long as the scene.
  Prefab alertMarker;

  void OnFirstFrame() override;
  void OnUpdate() override;
  void Describe(Report& report) const override;

  // The launch routine's choice: recorded, and stopped with the pointer over it the first time.
  void SpawnFleeingStickman(Stickman* fleeing);
  // A fleeing agent went down the hole, or the pointer's agent escaped: the pointer goes.
  void StopFleeingRoutine();

 private:
  void PlaceTutoOverAgent();
};

}  // namespace pitfolk

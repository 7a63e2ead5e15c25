#pragma once
// The fleeing event: its switch and its schedule, on every physics step just after the boosts'
// clock (it sits beside the controller). A cohort with the event turns it on with the first
// laboratory, bought or already owned; once it is on, an agent flees every
// fleeingStickmanCooldown seconds. One due while the shop is open, a fever runs or the moving
// hole is out waits a little, then tries again.
#include <functional>

#include "game/state/cohort_name.h"
#include "platform/scene/component.h"

namespace pitfolk {

class FleeingStickmanController;
class GameObject;
class Pool;
struct Prefab;

class FleeingSchedule : public Component {
 public:
  static constexpr float kFleeingPostponeSeconds = 3.0f;
  // The first launch comes this long after the start, once the event is on.
  static constexpr float kFleeingStickmanStartCooldown = 30.0f;

  // Editor-set: the crowd (its field and pit, and its boost mode, which says a fever or the
  // moving hole is on), the first-time tutorial, the on-screen alert, the marker template put on
  // the agent that flees, and the shop's screen.
  Pool* crowd = nullptr;
  FleeingStickmanController* fleeingStickmanController = nullptr;
  GameObject* fleeingAlertUI = nullptr;
  const Prefab* fleeingAlertPrefab = nullptr;
  GameObject* ShopUI = nullptr;
  // Editor-set: the time between launches; and the time left to the next.
  float fleeingStickmanCooldown = 0.0f;
  float fleeingStickmanCurrentCooldown = 0.0f;
  // What the schedule asks of the features beside it; scenes/play_scene_events.cpp connects
  // each. Left empty: the Control cohort, and no laboratory will ever turn the event on.
  struct Asks {
    CohortAsk playerCohort;
    // The handler runs when the player first buys a laboratory.
    std::function<void(std::function<void()>)> onFirstLaboratoryBought;
  } asks;

  // For a cohort with the event: on if a laboratory is owned, or with the first one bought.
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void Describe(Report& report) const override;
  // One physics step of `dt` seconds.
  void Step(float dt);
  void ActivateFleeingStickmanRoutine();
  [[nodiscard]] bool GetIsFleeingStickmanActivated() const { return isFleeingStickmanActivated; }

 private:
  bool isFleeingStickmanActivated = false;
};

}  // namespace pitfolk

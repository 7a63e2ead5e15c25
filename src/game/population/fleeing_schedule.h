#pragma once
// The fleeing event's schedule, on every physics step just after the boosts' clock (it sits
// beside the controller): once the event is on, an agent flees every fleeingStickmanCooldown
// seconds. One due while the shop is open, a fever runs or the moving hole is out waits a
// little, then tries again.
#include "platform/scene/component.h"

namespace pitfolk {

class MainSceneManager;
class Pool;

class FleeingSchedule : public Component {
 public:
  static constexpr float kFleeingPostponeSeconds = 3.0f;

  // Editor-set: the controller, and the crowd whose boost mode says a fever or the moving hole
  // is on.
  MainSceneManager* _mainSceneManager = nullptr;
  Pool* crowd = nullptr;

  void OnPhysicsStep() override;
  // One physics step of `dt` seconds.
  void Step(float dt);
};

}  // namespace pitfolk

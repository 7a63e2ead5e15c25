#pragma once
// The fleeing event's schedule, on every physics step just after the boosts' clock (it sits
// beside the controller): once the event is on, an agent flees every fleeingStickmanCooldown
// seconds. One due while the shop is open, a fever runs or the moving hole is out waits a
// little, then tries again.
#include <functional>

#include "platform/scene/component.h"

namespace pitfolk {

class FleeingStickmanController;
class GameObject;
class Pool;
struct Prefab;

class FleeingSchedule : public Component {
 public:
  static constexpr float kFleeingPostponeSeconds = 3.0f;

  // Editor-set: the crowd (its field and pit, and its boost mode, which says a fever or the
  // moving hole is on), the first-time tutorial, the on-screen alert, the marker template put on
  // the agent that flees, and the shop's screen.
  Pool* crowd = nullptr;
  FleeingStickmanController* fleeingStickmanController = nullptr;
  GameObject* fleeingAlertUI = nullptr;
  const Prefab* fleeingAlertPrefab = nullptr;
  GameObject* ShopUI = nullptr;
  // Editor-set, the controller's: whether the event is on (empty: never), the time between
  // launches and the time left to the next.
  std::function<bool()> isFleeingStickmanActivated;
  const float* fleeingStickmanCooldown = nullptr;
  float* fleeingStickmanCurrentCooldown = nullptr;

  void OnPhysicsStep() override;
  // One physics step of `dt` seconds.
  void Step(float dt);
};

}  // namespace pitfolk

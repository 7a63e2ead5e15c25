#pragma once
// The fleeing event's and the reward wheel's part of a play scene: the wheel controller over the
// wheel screen the play scene builder made (segments, icons, amount labels, result pop-up and its
// buttons), the first-time pointer and the tutorial component, and the alert marker template;
// wired to the controller's references and to the scene file's values. And their operations for
// a script's "call".
namespace pitfolk {

class SceneCalls;
class Scene;
struct PlaySceneData;
struct PlaySceneObjects;

class WheelSection {
 public:
  // After the play scene builder has made and named its objects and the controller.
  static void Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects);
  // "RewardWheelController.StartWheel", "FleeingStickmanController.StopFleeingRoutine", ...
  static void AddCalls(SceneCalls& calls);
};

}  // namespace pitfolk

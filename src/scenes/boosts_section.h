#pragma once
// The boosts' part of a play scene: the objectives (TargetManager) over the HUD label, the
// completion screen and the recap rows; the fever, size-boost and moving-hole buttons and the
// moving hole's result pop-up bound to their operations; the boosts' starting looks. And their
// operations for a script's "call".
namespace pitfolk {

class SceneCalls;
class Scene;
struct PlaySceneData;
struct PlaySceneObjects;

class BoostsSection {
 public:
  // After the play scene builder has made and named its objects, the controller and the
  // economy's ad manager.
  static void Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects);
  // "MainSceneManager.OnSizeBoostButtonClicked", "TargetManager.FeverButtonClicked", ...
  static void AddCalls(SceneCalls& calls);
};

}  // namespace pitfolk

#pragma once
// The economy's part of a play scene: the cohort source, the free-upgrade offer of the ad
// manager, the building shop and the upgrade shop, wired to the shop screen's objects that the
// play scene builder made and to the scene file's shop values; and the shops' operations for a
// script's "call".
namespace pitfolk {

class SceneCalls;
class Scene;
struct PlaySceneData;
struct PlaySceneObjects;

class EconomySection {
 public:
  // After the play scene builder has made and named its objects and the controller.
  static void Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects);
  // "ShopManager.BuyCoupleButton", "UpgradesManager.BuyUpgradeFinger", ...
  static void AddCalls(SceneCalls& calls);
};

}  // namespace pitfolk

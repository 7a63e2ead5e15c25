// The objectives, the reward wheel and the fleeing event's tutorial are the controller's
// editor-set references: a scene without them opens and hides nothing. The upgrade shop's control
// is read through its header only (no link).
#include "game/population/population_links.h"

#include "game/economy/upgrades_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/objectives/target_manager.h"
#include "game/population/fleeing_stickman_controller.h"
#include "game/wheel/reward_wheel_controller.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

bool AutoJumpBought(const MainSceneManager& main) {
  const UpgradesManager* upgrades = main._upgradesManager;
  if (upgrades == nullptr || upgrades->AutoJumpButton == nullptr) return false;
  return !upgrades->AutoJumpButton->gameObject().activeSelf();
}

void MarkPlaying() {
  TargetManager::playing = true;
}

void HideObjectiveText(MainSceneManager& main) {
  if (main._targetManager != nullptr && main._targetManager->objectiveText != nullptr) {
    main._targetManager->objectiveText->gameObject().SetActive(false);
  }
}

void OpenRewardWheelWithRespin(MainSceneManager& main) {
  if (main.rewardWheelController != nullptr) main.rewardWheelController->StartWheel(true);
}

void StopFleeingTutorial(MainSceneManager& main) {
  if (main.fleeingStickmanController != nullptr)
    main.fleeingStickmanController->StopFleeingRoutine();
}

}  // namespace pitfolk

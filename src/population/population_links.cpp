// The objectives, the reward wheel and the fleeing event's tutorial live in libraries that are
// not built yet; until they are, these calls act as if those components were absent: nothing
// opens or hides. The upgrade shop's control is read through its header only (no link).
#include "population/population_links.h"

#include "economy/upgrades_manager.h"
#include "game_flow/main_scene_manager.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace pitfolk {

bool AutoJumpBought(const MainSceneManager& main) {
  const UpgradesManager* upgrades = main._upgradesManager;
  if (upgrades == nullptr || upgrades->AutoJumpButton == nullptr) return false;
  return !upgrades->AutoJumpButton->gameObject().activeSelf();
}

void MarkPlaying() {}

void HideObjectiveText(MainSceneManager& /*main*/) {}

void OpenRewardWheelWithRespin(MainSceneManager& /*main*/) {}

void StopFleeingTutorial(MainSceneManager& /*main*/) {}

}  // namespace pitfolk

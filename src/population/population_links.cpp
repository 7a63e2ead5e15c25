// The upgrade shop, the objectives, the reward wheel and the fleeing event's tutorial live in
// other libraries that are not built yet; until they are, these calls act as if those
// components were absent: auto-jump is not owned and nothing opens or hides.
#include "population/population_links.h"

#include "game_flow/main_scene_manager.h"

namespace pitfolk {

bool AutoJumpBought(const MainSceneManager& /*main*/) { return false; }

void MarkPlaying() {}

void HideObjectiveText(MainSceneManager& /*main*/) {}

void OpenRewardWheelWithRespin(MainSceneManager& /*main*/) {}

void StopFleeingTutorial(MainSceneManager& /*main*/) {}

}  // namespace pitfolk

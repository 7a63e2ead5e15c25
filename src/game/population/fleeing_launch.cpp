#include "game/population/fleeing_launch.h"

#include <vector>

#include "game/population/fleeing_schedule.h"
#include "game/population/fleeing_stickman_controller.h"
#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace pitfolk {

bool InFleeingLaunchBand(glm::vec3 agent, glm::vec3 hole) {
  return agent.z > hole.z + kLaunchBandNearZ && agent.z < hole.z + kLaunchBandFarZ &&
         agent.x > -kLaunchBandHalfWidth && agent.x < kLaunchBandHalfWidth;
}

namespace {

// In the band and not fleeing already: one agent flees once at a time.
bool CanLaunch(const Stickman* s, glm::vec3 hole) {
  return s != nullptr && !s->isFleeing && InFleeingLaunchBand(s->transform().position(), hole);
}

bool AnyInBand(const std::vector<Stickman*>& agents, glm::vec3 hole) {
  for (const Stickman* s : agents) {
    if (CanLaunch(s, hole)) return true;
  }
  return false;
}

}  // namespace

Routine StartFleeingStickman(FleeingSchedule& schedule) {
  if (schedule.fleeingAlertUI != nullptr) schedule.fleeingAlertUI->SetActive(true);
  co_await Wait(kFleeingAlertSeconds);
  if (schedule.fleeingAlertUI != nullptr) schedule.fleeingAlertUI->SetActive(false);

  const Pool* crowd = schedule.crowd;
  if (crowd == nullptr || crowd->hole == nullptr || crowd->state == nullptr) co_return;
  const glm::vec3 hole = crowd->hole->transform().position();
  const std::vector<Stickman*>& agents = crowd->state->listStickmanInGame;
  if (!AnyInBand(agents, hole)) co_return;

  // Drawn with replacement among all the field's agents until one in the band that does not flee
  // yet comes up.
  Random& random = schedule.platform().random;
  Stickman* chosen = nullptr;
  while (chosen == nullptr) {
    Stickman* s =
        agents[static_cast<std::size_t>(random.Range(0, static_cast<int>(agents.size())))];
    if (CanLaunch(s, hole)) chosen = s;
  }

  if (schedule.fleeingAlertPrefab != nullptr) {
    GameObject& agent = chosen->gameObject();
    // The template places itself relative to its parent.
    agent.scene().Instantiate(*schedule.fleeingAlertPrefab, agent.transform().position(),
                              agent.transform().rotation(), &agent);
  }
  if (schedule.fleeingStickmanController != nullptr) {
    schedule.fleeingStickmanController->SpawnFleeingStickman(chosen);
  }
  chosen->StartFleeing();
}

}  // namespace pitfolk

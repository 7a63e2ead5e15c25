/*
 * Tallies the agents under the container for the report, in one pass over its children, reading
 * the state flags each agent keeps for itself.
 */
#include "game/population/stickman_parent.h"

#include <cstdint>

#include "game/population/stickman.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void StickmanParent::Describe(Report& report) const {
  int64_t onField = 0;
  int64_t walking = 0;
  int64_t selected = 0;
  int64_t atEdge = 0;
  int64_t fleeing = 0;
  for (const GameObject* child : gameObject().children()) {
    const Stickman* agent = child->GetComponent<Stickman>();
    // Children without an agent, and agents inactive in the scene, count nowhere. One agent can
    // raise several of the counts below, so they need not add up to onField.
    if (agent == nullptr || !child->activeInHierarchy()) continue;
    ++onField;
    walking += agent->isWalking ? 1 : 0;
    selected += agent->selected ? 1 : 0;
    atEdge += agent->aboutToFall ? 1 : 0;
    fleeing += agent->isFleeing ? 1 : 0;
  }
  report.Field("stickmenActive", onField);
  report.Field("stickmenWalking", walking);
  report.Field("stickmenSelected", selected);
  report.Field("stickmenAboutToFall", atEdge);
  report.Field("stickmenFleeing", fleeing);
}

}  // namespace pitfolk

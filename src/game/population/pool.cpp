/*
 * Makes the agents up front and then moves them between two lists: idle ones wait in list, active
 * ones stand in the state's listStickmanInGame. FirstBatch fills list, so it has to run before
 * GetObject can return anything from that batch. GetObject takes an agent out of list, which
 * leaves it in neither until the caller adds it to the field's, as PlaceAgentOnField does.
 */
#include "game/population/pool.h"

#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

void Pool::FirstBatch() {
  Platform& p = platform();
  const int32_t coupleBought = p.hasStore() ? ReadKey(p.store(), save_keys::kCoupleBought) : 0;
  const int templates = static_cast<int>(listAnimals.size());
  // A new player always starts with the second look.
  animalSelected = coupleBought != 0 ? p.random.Range(0, templates) : 1;
  // With a single template the new player's index 1 is out of range and falls back to 0.
  if (animalSelected < 0 || animalSelected >= templates) {
    // A scene with fewer looks than the rule needs still gets its agents.
    p.log.Line("Pool: no agent template " + std::to_string(animalSelected) + " of " +
               std::to_string(templates) + "; using the first");
    animalSelected = 0;
    if (templates == 0) {
      listPos.clear();
      return;
    }
  }
  const Prefab& prefab = listAnimals[static_cast<std::size_t>(animalSelected)];
  GameObject* container = stickmanParent;
  Scene& scene = gameObject().scene();
  list.reserve(list.size() + listPos.size());
  // Uses the placeholders up: each is destroyed once its agent is made and listPos ends empty, so
  // a second call adds no agents. A null entry still yields an agent, at the origin.
  while (!listPos.empty()) {
    GameObject* placeholder = listPos.front();
    const glm::vec3 at =
        placeholder != nullptr ? placeholder->transform().position() : glm::vec3(0.0f);
    GameObject& copy = scene.Instantiate(prefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), container);
    copy.SetActive(false);
    if (Stickman* agent = copy.GetComponent<Stickman>()) {
      agent->pool = this;
      list.push_back(agent);
    }
    if (placeholder != nullptr) scene.Destroy(*placeholder);
    listPos.erase(listPos.begin());
  }
}

Stickman* Pool::GetObject() {
  if (list.empty()) return nullptr;
  const int index = platform().random.Range(0, static_cast<int>(list.size()));
  Stickman* agent = list[static_cast<std::size_t>(index)];
  list.erase(list.begin() + index);
  return agent;
}

// Leaves the field's list alone: the caller takes the agent off it, as Stickman::LeaveField does
// just before calling this.
void Pool::DestroyObjectPool(Stickman* obj) {
  if (obj == nullptr) return;
  list.push_back(obj);
  obj->gameObject().SetActive(false);
}

void Pool::Describe(Report& report) const {
  report.Field("animalSelected", animalSelected);
  report.Field("Pool.list", static_cast<int64_t>(list.size()));
}

bool Pool::PlaceAgentOnField() {
  // Tested before an agent is drawn, since one drawn with no field list to join would be lost to
  // both.
  if (state == nullptr) return false;
  Stickman* agent = GetObject();
  if (agent == nullptr) return false;
  state->listStickmanInGame.push_back(agent);
  agent->gameObject().SetActive(true);
  agent->gameObject().SetParent(stickmanParent, true);
  return true;
}

}  // namespace pitfolk

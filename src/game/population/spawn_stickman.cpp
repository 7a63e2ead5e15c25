/*
 * Runs two endless timers, one for production and one for auto-jump, both acting on the game
 * state's list of agents on the field. A production tick picks a building or a zone, works out a
 * point there, takes an idle agent from the crowd and activates it at that point, then credits the
 * rate. An auto-jump tick sets agents already marked as about to fall walking and credits a share
 * of the rate for each pick. Bought buildings join the production sources through
 * CheckNewBuildingAvailable, which reads the stored purchases.
 */
#include "game/population/spawn_stickman.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

bool SpawnStickman::HoleOut() const {
  return crowd != nullptr && crowd->mode.movingHoleOut;
}

std::size_t SpawnStickman::OnField() const {
  return _gameState != nullptr ? _gameState->listStickmanInGame.size() : 0;
}

void SpawnStickman::OnFirstFrame() {
  _gameState = GameState::Locate(gameObject().scene());
  StartRoutine(Production());
  StartRoutine(AutoJumpStickman());
  CheckNewBuildingAvailable();
}

// Waits before it produces, so the first agents and the first credit come one interval after the
// start.
Routine SpawnStickman::Production() {
  while (true) {
    co_await Wait(kProductionInterval);
    InstantiateStickman();
  }
}

void SpawnStickman::InstantiateStickman() {
  if (_gameState == nullptr) return;
  Random& random = platform().random;
  // The limit holds back placements only, not the credit: at a rate of 100, at most 40 agents are
  // placed and 100 is still credited.
  const int n = std::min(_gameState->numStickmanInstantiatedPerSec, kMaxPlacementsPerTick);
  for (int i = 0; i < n; ++i) {
    // The cap is tested in every repetition, so placements stop as soon as the field is full.
    const int32_t cap = numStickmenVisibleInGame != nullptr ? *numStickmenVisibleInGame : 0;
    if (static_cast<int>(OnField()) >= cap || HoleOut()) continue;
    // Three draws in ten (0, 1, 2) go to the buildings, the other seven to the zones. While no
    // building is listed those three place nothing; they do not fall back to a zone.
    const int r = random.Range(0, 10);
    const std::vector<GameObject*>& source = r <= 2 ? listBuildingToSpawn : listZonesToSpawn;
    if (source.empty()) continue;
    GameObject* entry =
        source[static_cast<std::size_t>(random.Range(0, static_cast<int>(source.size())))];
    if (entry == nullptr) continue;
    const glm::vec3 at =
        entry->layer == kBuildingLayer ? BuildingSpawnPoint(*entry) : ZoneSpawnPoint(*entry);
    if (crowd == nullptr) continue;
    // The agent is drawn last, once its point is known, because GetObject removes it from the idle
    // list and any skip after that would lose it.
    Stickman* agent = crowd->GetObject();
    if (agent == nullptr) continue;
    _gameState->listStickmanInGame.push_back(agent);
    GameObject& o = agent->gameObject();
    // Position and rotation are set while the agent is still inactive, so it does not show up
    // where it last left the field.
    o.transform().SetPosition(at);
    o.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    o.SetParent(crowd->stickmanParent, true);
    o.SetActive(true);
  }
  // Production is credited whatever could be placed.
  _gameState->UpdateUI(_gameState->numStickmanInstantiatedPerSec > 0
                           ? static_cast<uint64_t>(_gameState->numStickmanInstantiatedPerSec)
                           : 0);
}

glm::vec3 SpawnStickman::BuildingSpawnPoint(GameObject& building) {
  Random& random = platform().random;
  const glm::vec3 b = building.transform().position();
  // The factory's agents come out on its lower-x side, the other buildings' on the higher: at x =
  // 5 a factory gives 3 to 5, another building 5 to 7.
  const bool factory = buildings.size() > kFactory && buildings[kFactory] == &building;
  const float x = factory ? random.Range(b.x - 2.0f, b.x) : random.Range(b.x, b.x + 2.0f);
  PopBuilding(building);
  return {x, kBuildingSpawnHeight, b.z - 1.0f};
}

glm::vec3 SpawnStickman::ZoneSpawnPoint(const GameObject& zone) {
  const auto& ends = zone.children();
  if (ends.size() < 2) {
    // A zone without its two markers places at the zone itself.
    const glm::vec3 z = zone.transform().position();
    return {z.x, kZoneSpawnHeight, z.z};
  }
  Random& random = platform().random;
  const glm::vec3 c0 = ends[0]->transform().position();
  const glm::vec3 c1 = ends[1]->transform().position();
  // The zone's name decides the axis: "Left" or "Right" in it, in that exact case, spreads agents
  // along z at the first marker's x; other zones spread them along x at the first marker's z.
  const bool side =
      zone.name.find("Left") != std::string::npos || zone.name.find("Right") != std::string::npos;
  if (side) return {c0.x, kZoneSpawnHeight, random.Range(c0.z, c1.z)};
  return {random.Range(c0.x, c1.x), kZoneSpawnHeight, c0.z};
}

void SpawnStickman::PopBuilding(GameObject& building) {
  const glm::vec3 s = building.transform().localScale();
  Tweens& tweens = platform().tweens;
  GameObject* target = &building;
  // Grows the building by 5% and then shrinks it to the scale read above. That scale is captured
  // by value because the callback runs after this function has returned.
  tweens.Scale(building, s * kBuildingPopScale, kBuildingPopSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([&tweens, target, s] {
        tweens.Scale(*target, s, kBuildingPopSeconds).SetEase(Ease::Linear);
      });
}

Routine SpawnStickman::AutoJumpStickman() {
  while (true) {
    co_await Wait(kAutoJumpInterval);
    AutoJump();
  }
}

void SpawnStickman::AutoJump() {
  if (_gameState == nullptr || !autoJumpBought || !autoJumpBought() || HoleOut()) return;
  if (crowd == nullptr) return;
  const int32_t p = _gameState->numStickmanInstantiatedPerSec;
  // One pass per three points of rate, levelling off at 15: a rate of 30 gives 10 passes, 47 and
  // above give 15, and below 3 there are none.
  const int32_t passes = p < 48 ? p / 3 : 15;
  if (passes < 1) return;
  candidates_.clear();
  for (int32_t pass = 0; pass < passes; ++pass) {
    for (Stickman* agent : _gameState->listStickmanInGame) {
      // Candidates carry over from pass to pass, so the search keeps an agent from being listed
      // twice and drawn more often than the others.
      if (agent->aboutToFall &&
          std::find(candidates_.begin(), candidates_.end(), agent) == candidates_.end()) {
        candidates_.push_back(agent);
      }
    }
    // With nobody about to fall the tick ends here and credits nothing.
    if (candidates_.empty()) return;
    Stickman* picked = candidates_[static_cast<std::size_t>(
        platform().random.Range(0, static_cast<int>(candidates_.size())))];
    picked->isWalking = true;
    // Credited per pass, even when the same agent is picked again: a rate of 30 credits 10 ten
    // times, 100 in all; a rate of 300 credits 100 fifteen times.
    _gameState->UpdateUI(static_cast<uint64_t>(p / 3));
  }
}

void SpawnStickman::CheckNewBuildingAvailable() {
  Platform& p = platform();
  if (!p.hasStore()) return;
  // The order has to match buildings, emptyBuildings and fxSpawnBuilding, since k indexes all of
  // them. Each is checked for length and null on its own, so a scene may leave some out.
  static constexpr std::array<IntKey, 3> kBought{
      save_keys::kCoupleBought, save_keys::kLaboratoryBought, save_keys::kFactoryBought};
  for (std::size_t k = 0; k < kBought.size(); ++k) {
    if (ReadKey(p.store(), kBought[k]) != 1) continue;
    if (k < buildings.size() && buildings[k] != nullptr) {
      GameObject* building = buildings[k];
      // A building already listed is not added again; a second entry would double its chance of
      // being drawn in InstantiateStickman.
      if (std::find(listBuildingToSpawn.begin(), listBuildingToSpawn.end(), building) ==
          listBuildingToSpawn.end()) {
        listBuildingToSpawn.push_back(building);
        building->SetActive(true);
      }
    }
    if (k < emptyBuildings.size() && emptyBuildings[k] != nullptr)
      emptyBuildings[k]->SetActive(false);
    // Every owned kind replays its effect, so a purchase also replays the others.
    if (k < fxSpawnBuilding.size() && fxSpawnBuilding[k] != nullptr) fxSpawnBuilding[k]->Play();
  }
}

void SpawnStickman::Describe(Report& report) const {
  report.Field("listBuildingToSpawn", static_cast<int64_t>(listBuildingToSpawn.size()));
  report.Field("listZonesToSpawn", static_cast<int64_t>(listZonesToSpawn.size()));
}

}  // namespace pitfolk

#pragma once
// Production: every 1.5 s the buildings' rate is credited and, while the field has room, up to
// 40 idle agents are placed at the bought buildings and the spawn zones. Also runs auto-jump
// and shows the bought buildings.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace pitfolk {

class GameObject;
class GameState;
class ParticleEffect;
class Pool;
class Stickman;

class SpawnStickman : public Component {
 public:
  static constexpr float kProductionInterval = 1.5f;
  static constexpr float kAutoJumpInterval = 1.0f;
  static constexpr int kMaxPlacementsPerTick = 40;
  static constexpr int kBuildingLayer = 9;
  // Index of each kind in the building lists.
  static constexpr int kCouple = 0;
  static constexpr int kLaboratory = 1;
  static constexpr int kFactory = 2;
  static constexpr float kBuildingSpawnHeight = 0.9f;
  static constexpr float kZoneSpawnHeight = 0.8f;
  static constexpr float kBuildingPopScale = 1.05f;
  static constexpr float kBuildingPopSeconds = 0.1f;

  // Editor-set: the crowd (its idle agents, the field's list, the container, the boosts' mode)
  // and the controller's cap of agents shown on the field.
  Pool* crowd = nullptr;
  const int32_t* numStickmenVisibleInGame = nullptr;
  GameState* _gameState = nullptr;
  // Whether the upgrade shop's auto-jump is owned; connected by scenes/, false while empty.
  std::function<bool()> autoJumpBought;
  // Editor-set, in the order couple, laboratory, factory.
  std::vector<ParticleEffect*> fxSpawnBuilding;
  std::vector<GameObject*> emptyBuildings;
  std::vector<GameObject*> buildings;
  // Editor-set spawn zones, each with two child markers at the ends of a segment.
  std::vector<GameObject*> listZonesToSpawn;
  // Buildings that produce agents; grows as kinds are bought.
  std::vector<GameObject*> listBuildingToSpawn;

  void OnFirstFrame() override;
  void Describe(Report& report) const override;

  // One production tick.
  void InstantiateStickman();
  // Shows the bought buildings and adds them to the spawn list.
  void CheckNewBuildingAvailable();
  Routine Production();
  Routine AutoJumpStickman();
  // One auto-jump tick.
  void AutoJump();

 private:
  // Nothing spawns while the moving hole is out.
  [[nodiscard]] bool HoleOut() const;
  // Agents on the field now; none without a crowd.
  [[nodiscard]] std::size_t OnField() const;
  [[nodiscard]] glm::vec3 BuildingSpawnPoint(GameObject& building);
  [[nodiscard]] glm::vec3 ZoneSpawnPoint(const GameObject& zone);
  void PopBuilding(GameObject& building);

  std::vector<Stickman*> candidates_;
};

}  // namespace pitfolk

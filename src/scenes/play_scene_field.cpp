// The play field: ground slabs, the pit, the moving hole, spawn zones, pool placeholders,
// building lots and buildings, and the particle effects.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "scenes/play_scene_builder.h"

namespace pitfolk {

namespace {
// Layers of the play field.
constexpr int kWalkwayLayer = 7;
constexpr int kBuildingLayer = 9;
constexpr int kMovingHoleLayer = 10;
// Height of the pit's and the holes' discs.
constexpr float kDiscHeight = 0.05f;
constexpr float kLotHeight = 0.02f;
constexpr float kMovingHoleDepth = 0.6f;
// Above the walkway's top and the pit cover (0.845) wherever the hole rides (0.73 at rest, 0.8
// while steered).
constexpr float kMovingHoleLookLift = 0.13f;

MeshRenderer& AddMesh(GameObject& o, const char* mesh, glm::vec3 size, glm::vec4 color) {
  auto& m = o.AddComponent<MeshRenderer>();
  m.mesh = mesh;
  m.size = size;
  m.material.color = color;
  return m;
}

ParticleEffect& AddParticles(GameObject& o, const char* kind, glm::vec4 color, bool loop) {
  auto& p = o.AddComponent<ParticleEffect>();
  p.kind = kind;
  p.color = color;
  p.loop = loop;
  return p;
}
}  // namespace

void PlaySceneBuilder::BuildField() {
  GameObject& field = Make("Field");
  for (const PlaySceneData::Box& slab : data_.ground) {
    GameObject& g = Make(slab.name, &field);
    g.layer = kWalkwayLayer;
    g.transform().SetPosition(slab.center);
    AddMesh(g, "box", slab.size, data_.groundColor);
    g.AddComponent<Collider>(ShapeDesc::Box(slab.size));
  }

  const float holeWidth = data_.hole.radius * 2.0f;
  GameObject& hole = Make("hole", &field);
  hole.transform().SetPosition(data_.hole.position);
  AddMesh(hole, "pit", glm::vec3(holeWidth, 1.0f, holeWidth), data_.hole.color);

  GameObject& cover = Make("holeCover", &field);
  cover.transform().SetPosition(data_.holeCover.position);
  const float coverWidth = data_.holeCover.radius * 2.0f;
  // Square, as the walkway's gap under it is.
  AddMesh(cover, "box", glm::vec3(coverWidth, kDiscHeight, coverWidth), data_.holeCover.color);
  cover.SetActive(false);

  GameObject& moving = Make("movingHole", &field);
  moving.layer = kMovingHoleLayer;
  moving.transform().SetPosition(data_.movingHole.position);
  const float movingWidth = data_.movingHole.radius * 2.0f;
  // The hole rides just under the walkway's top; its flat look lies on top, on a child so
  // the trigger keeps the hole's own place.
  GameObject& look = Make("movingHoleLook", &moving);
  look.transform().SetLocalPosition({0.0f, kMovingHoleLookLift, 0.0f});
  AddMesh(look, "hole", glm::vec3(movingWidth, 1.0f, movingWidth), data_.movingHole.color);
  // A trigger the finger's ray finds and agents fall into; a little deep so none slips over it.
  moving.AddComponent<Collider>(ShapeDesc::Cylinder(data_.movingHole.radius, kMovingHoleDepth),
                                /*isTrigger=*/true);
  moving.SetActive(false);

  Make("stickmanParent");

  GameObject& zones = Make("SpawnZones", &field);
  for (const PlaySceneData::SpawnZone& z : data_.spawnZones) {
    GameObject& zone = Make(z.name, &zones);
    zone.transform().SetPosition((z.from + z.to) * 0.5f);
    Make(z.name + "Start", &zone).transform().SetPosition(z.from);
    Make(z.name + "End", &zone).transform().SetPosition(z.to);
    objects_.listZonesToSpawn.push_back(&zone);
  }

  GameObject& placeholders = Make("PoolPositions", &field);
  for (std::size_t i = 0; i < data_.poolPositions.size(); ++i) {
    GameObject& p = Make("PoolPos" + std::to_string(i), &placeholders);
    p.transform().SetPosition(data_.poolPositions[i]);
    objects_.poolPositions.push_back(&p);
  }
}

void PlaySceneBuilder::BuildBuildings() {
  static constexpr const char* kKinds[3] = {"Couple", "Laboratory", "Factory"};
  static constexpr const char* kMeshes[3] = {"house", "lab", "factory"};
  GameObject& root = Make("Buildings");
  for (std::size_t i = 0; i < data_.buildings.size() && i < 3; ++i) {
    const PlaySceneData::Building& b = data_.buildings[i];
    GameObject& lot = Make(std::string("EmptyLot") + kKinds[i], &root);
    lot.transform().SetPosition(b.lot);
    AddMesh(lot, "box", glm::vec3(b.size.x + 0.4f, kLotHeight, b.size.z + 0.4f), data_.lotColor);
    objects_.emptyBuildings.push_back(&lot);

    // Shown once bought; the finger opens the shop on it (layer and tag).
    GameObject& building = Make(std::string("Building") + kKinds[i], &root);
    building.layer = kBuildingLayer;
    building.tag = b.tag;
    // The scene file gives the building's foot; meshes and shapes are centred on their object.
    building.transform().SetPosition(b.position + glm::vec3(0.0f, b.size.y * 0.5f, 0.0f));
    // Meshes face +z; the buildings stand at the back and face the pit and the camera.
    building.transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
    AddMesh(building, kMeshes[i], b.size, b.color);
    building.AddComponent<Collider>(ShapeDesc::Box(b.size));
    building.SetActive(false);
    objects_.buildings.push_back(&building);

    GameObject& fx = Make(std::string("FxSpawn") + kKinds[i], &root);
    fx.transform().SetPosition(b.position + glm::vec3(0.0f, b.size.y, 0.0f));
    objects_.fxSpawnBuilding.push_back(&AddParticles(fx, "spawn", b.color, false));
  }
}

void PlaySceneBuilder::BuildParticles() {
  GameObject& root = Make("Particles");
  const auto& c = data_.controller;
  AddParticles(Make("ADNParticles", &root), "dna", data_.ui.accentColor, true);
  AddParticles(Make("FeverParticles", &root), "fever", c.feverColor, true);
  AddParticles(Make("x2Particles", &root), "x2", c.sizeBoostSelectedColor, true);
  AddParticles(Make("particleReward", &root), "reward", data_.ui.accentColor, false);
  GameObject& boost = Make("sizeBoostParticlesParent", &root);
  AddParticles(Make("SizeBoostAura", &boost), "aura", c.sizeBoostColor, true);
  boost.SetActive(false);
}

}  // namespace pitfolk

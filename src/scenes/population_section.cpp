/*
 * Builds the crowd side of a play scene on top of the objects already gathered in
 * PlaySceneObjects. Each agent look becomes a prefab whose build function can run long after this
 * code has returned, so it carries its own values. The pool is made first because the spawner and
 * the finger controller both keep its address. Parts are joined by raw pointers and by the names
 * in objects.named, so whatever is looked up here must be registered before the call.
 */
#include "scenes/population_section.h"

#include <memory>
#include <string>

#include "game/flow/main_scene_manager.h"
#include "game/hud/mouse_follow.h"
#include "game/population/game_controller.h"
#include "game/population/pool.h"
#include "game/population/spawn_stickman.h"
#include "game/population/stickman.h"
#include "game/population/stickman_parent.h"
#include "platform/animator.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "scenes/play_scene_data.h"
#include "scenes/play_scene_objects.h"
#include "scenes/population_data.h"

namespace pitfolk {

namespace {

// The figure is a little wider than the capsule (its arms), as deep.
constexpr float kFigureWidthOverRadius = 2.6f;
constexpr float kCursorSize = 110.0f;
// The pit's square gap seen from above is darkened below the rim, so falling agents sink into the
// dark rather than into the sky; no collider, they fall on through it.
constexpr float kPitDepthBelowRim = 0.8f;
constexpr float kPitDepthThickness = 0.05f;

// Height is the whole figure from the feet up: capsule and mesh are both centred at half of it.
struct AgentShape {
  float radius;
  float height;
};

// The build function captures by copy, so it doesn't depend on the caller's tuning or look still
// existing when it runs. The counter is the exception: the copied shared_ptr still points at one
// int, which keeps counting across templates.
Prefab AgentTemplate(const std::string& name, AgentShape shape, const PopulationData& tuning,
                     glm::vec4 look, std::shared_ptr<int> made) {
  Prefab prefab;
  prefab.name = name;
  prefab.build = [shape, tuning, look, made](GameObject& o) {
    Scene& scene = o.scene();
    o.layer = Stickman::kAgentLayer;
    // The origin is at the feet; the capsule stands on it.
    auto& body = o.AddComponent<Rigidbody>();
    body.SetMass(tuning.mass);
    // Physics can move the body but not turn it, so a bumped agent stays upright.
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    o.AddComponent<Collider>(
        ShapeDesc::Capsule(shape.radius, shape.height, glm::vec3(0.0f, shape.height * 0.5f, 0.0f)));
    o.AddComponent<Animator>();

    GameObject& figure = scene.CreateObject("Figure", &o);
    // Raised by half the height to bring the figure's soles to the origin: with a height of 1.8
    // its centre sits at 0.9, the same as the capsule's.
    figure.transform().SetLocalPosition({0.0f, shape.height * 0.5f, 0.0f});
    auto& mesh = figure.AddComponent<MeshRenderer>();
    mesh.mesh = tuning.mesh;
    // Width, height, depth: a radius of 0.25 gives a figure 0.65 wide and 0.5 deep, while the
    // capsule stays 0.5 across.
    mesh.size = {shape.radius * kFigureWidthOverRadius, shape.height, shape.radius * 2.0f};
    mesh.material.color = look;
    mesh.castsShadow = true;

    // A child object, so the probe point moves and turns with the agent while its offset stays
    // fixed in the agent's axes.
    GameObject& probe = scene.CreateObject("RaycastDownPos", &o);
    probe.transform().SetLocalPosition(tuning.probe);

    auto& agent = o.AddComponent<Stickman>();
    agent.repulsionSpeed = tuning.repulsionSpeed;
    agent.RaycastDownPos = &probe;
    agent._SkinnedMeshRendererStickman = &mesh;
    agent.fleeingColor = tuning.fleeingColor;
    // Every other copy works on the other physics step.
    agent.id = (*made)++ % 2;
  };
  return prefab;
}

}  // namespace

// A missing main scene manager, hole, agent container or canvas is allowed: the steps that depend
// on it are skipped and the rest is still built.
void BuildPopulationSection(Scene& scene, const PlaySceneData& data,
                            const PopulationData& population, PlaySceneObjects& objects) {
  MainSceneManager* main = objects.mainSceneManager;

  GameObject& poolObject = scene.CreateObject("Pool");
  auto& pool = poolObject.AddComponent<Pool>();
  pool.listPos = objects.poolPositions;
  // One counter for every look, so the ids alternate over all copies together: the first three
  // agents built get 0, 1 and 0, whatever their colours. It is shared because the prefabs need it
  // after this function ends.
  auto made = std::make_shared<int>(0);
  for (std::size_t i = 0; i < data.agentColors.size(); ++i) {
    pool.listAnimals.push_back(AgentTemplate("Stickman", {data.agentRadius, data.agentHeight},
                                             population, data.agentColors[i], made));
  }
  // idUpdate and gameHasStarted are passed by address, so the pool follows later changes and the
  // manager must outlive it. main->state is read here once, so it has to be set before this call.
  if (main != nullptr) {
    // What the crowd reads and writes of the controller's state.
    pool.idUpdate = &main->idUpdate;
    pool.gameHasStarted = &main->gameHasStarted;
    pool.state = main->state;
  }
  pool.stickmanParent = objects.Named("stickmanParent");
  pool.hole = objects.Named("hole");
  pool.handUI = objects.Named("handUI");
  pool.fleeingAlertUI = objects.Named("fleeingAlertUI");
  pool.events = objects.events;
  pool.mode.movingHole = objects.Named("movingHole");
  objects.named.emplace("Pool", &poolObject);

  if (GameObject* hole = objects.Named("hole")) {
    // Made a sibling of the hole rather than its child, so it doesn't inherit the hole's own scale
    // or rotation.
    GameObject& depth = scene.CreateObject("PitDepth", hole->parent());
    // The pit mesh's rim is half its height above the hole's position.
    const glm::vec3 rim = hole->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
    // With the hole at height 0 the rim is at 0.5 and the plate's centre at -0.3.
    depth.transform().SetPosition(rim - glm::vec3(0.0f, kPitDepthBelowRim, 0.0f));
    auto& mesh = depth.AddComponent<MeshRenderer>();
    mesh.mesh = "box";
    // The radius is half the side of the square gap: a radius of 2 gives a plate 4 by 4.
    const float width = data.hole.radius * 2.0f;
    mesh.size = {width, kPitDepthThickness, width};
    mesh.material.color = data.hole.color;
  }

  if (GameObject* container = objects.Named("stickmanParent"))
    container->AddComponent<StickmanParent>();

  GameObject& spawnerObject = scene.CreateObject("SpawnStickman");
  auto& spawner = spawnerObject.AddComponent<SpawnStickman>();
  spawner.fxSpawnBuilding = objects.fxSpawnBuilding;
  spawner.emptyBuildings = objects.emptyBuildings;
  spawner.buildings = objects.buildings;
  spawner.listZonesToSpawn = objects.listZonesToSpawn;
  spawner.crowd = &pool;
  // Passed by address so that both sides work on the same count; without a manager the spawner
  // keeps its own default.
  if (main != nullptr) spawner.numStickmenVisibleInGame = &main->numStickmenVisibleInGame;
  objects.named.emplace("SpawnStickman", &spawnerObject);

  GameObject& controllerObject = scene.CreateObject("GameController");
  auto& finger = controllerObject.AddComponent<GameController>();
  finger.feverButton = objects.Named("feverButton");
  finger.movingHole = objects.Named("movingHole");
  finger.holeSpeed = data.controller.holeSpeed;
  finger.crowd = &pool;
  finger.ADNParticles = objects.ComponentOn<ParticleEffect>("ADNParticles");
  finger.FeverParticles = objects.ComponentOn<ParticleEffect>("FeverParticles");
  finger.x2Particles = objects.ComponentOn<ParticleEffect>("x2Particles");
  finger.ShopUI = objects.Named("ShopUI");
  finger.RecapUI = objects.Named("RecapUI");
  objects.named.emplace("GameController", &controllerObject);

  // The pointer cursor, drawn over everything and never in a finger's way.
  if (GameObject* canvas = objects.Named("Canvas")) {
    GameObject& cursor = scene.CreateObject("MouseFollow", canvas);
    auto& rect = cursor.AddComponent<UIRect>();
    rect.anchor = {0.0f, 0.0f};
    rect.size = {kCursorSize, kCursorSize};
    auto& image = cursor.AddComponent<Image>();
    image.sprite = "ring";
    image.color = data.ui.accentColor;
    auto& follow = cursor.AddComponent<MouseFollow>();
    follow.onlyAppearOnClick = population.cursorOnlyAppearOnClick;
    // Starts at zero scale so the ring isn't seen before the first press; otherwise it is left at
    // its normal size from the start.
    if (follow.onlyAppearOnClick) cursor.transform().SetLocalScale(glm::vec3(0.0f));
    objects.named.emplace("MouseFollow", &cursor);
  }
}

}  // namespace pitfolk

/*
 * Gives scene-level physics tests a ready platform. The constructor hands the world to the
 * platform and loads an empty scene, tests add boxes and agents to it as objects with colliders,
 * and Steps then runs the game loop in frames of one fixed step each.
 */
#pragma once
// A platform with a physics world and an empty scene, run one physics step a frame.
#include <functional>
#include <string>

#include "platform/game_loop.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"

namespace pitfolk::testing {

class PhysicsScene {
 public:
  PhysicsScene() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    platform.SetPhysics(&world, &world);
    platform.scenes.Register("Test", [](Scene&) {});
    platform.scenes.LoadSceneNow("Test");
  }
  // Ends the scenes here, while all the members are still alive.
  ~PhysicsScene() { platform.scenes.Shutdown(); }

  Scene& scene() { return platform.scenes.activeScene(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(PhysicsWorld::kFixedStep);
  }

  GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
    GameObject& o = scene().CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(position);
    o.AddComponent<Collider>(ShapeDesc::Box(size));
    return o;
  }

  // An agent: capsule of radius 0.15, 0.6 tall, origin at its feet, upright.
  GameObject& Agent(const std::string& name, glm::vec3 feet) {
    GameObject& o = scene().CreateObject(name);
    o.layer = 6;
    o.transform().SetPosition(feet);
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    o.AddComponent<Collider>(ShapeDesc::Capsule(0.15f, 0.6f, {0.0f, 0.3f, 0.0f}));
    return o;
  }

  // The order of these members matters: platform is built from log and loop from platform, and as
  // members are destroyed in reverse, the world outlives the platform that was given its address.
  Log log;
  PhysicsWorld world;
  Platform platform;
  GameLoop loop;
};

}  // namespace pitfolk::testing

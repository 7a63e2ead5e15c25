/*
 * Drives Collider and Rigidbody components through a PhysicsScene and checks that scene objects
 * and the bodies of the physics world keep in step both ways. A test places objects, lets Steps
 * run, then reads the outcome from transforms or by casting into the world. Moving a transform is
 * followed by a step before a cast looks for it, whereas layer changes and switching a collider
 * are tested with no step between. TriggerProbe records what trigger entries deliver, and can
 * react to one from inside the callback. The last test builds its own Platform, because there the
 * world has to die before the scene.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "physics_scene_fixture.h"
#include "platform/scene/game_object.h"

namespace pitfolk {
namespace {

using testing::PhysicsScene;

// Counts trigger entries and does what the agent does when the moving hole
// swallows it: switch its own collider off.
class TriggerProbe : public Component {
 public:
  // Runs on whichever side carries the probe: the trigger's object and the walker's can both have
  // one, and each is handed the other's collider.
  void OnTriggerEnter(Collider& other) override {
    entered.push_back(&other);
    // Delivered once the step is over and its entries are known.
    afterStep = !platform().physics().triggerEntries().empty();
    // Needs a Collider and a Rigidbody on the same object, as both pointers are used unchecked. A
    // probe on a plain box therefore leaves dropOnEntry false.
    if (dropOnEntry) {
      gameObject().GetComponent<Collider>()->SetEnabled(false);
      gameObject().layer = 8;
      Rigidbody* body = gameObject().GetComponent<Rigidbody>();
      // Rotation is freed before the torque goes in; a body with frozen rotation stays upright
      // under torque, as TorqueTumblesOnlyWhenUnfrozen shows.
      body->SetConstraints(RigidbodyConstraints::None);
      body->AddTorque(100.0f * gameObject().transform().right());
    }
  }
  // Kept in order of delivery with repeats, so the size counts entries and a second entry by the
  // same collider would show. The pointers are not owned.
  std::vector<Collider*> entered;
  // Overwritten at each entry, so it speaks for the latest one.
  bool afterStep = false;
  bool dropOnEntry = false;
};

TEST(ColliderTest, HitsNameTheColliderItsObjectLayerAndTag) {
  PhysicsScene s;
  GameObject& lab = s.Box("Lab", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 9);
  lab.tag = "Laboratory";
  auto hit = s.world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, lab.GetComponent<Collider>());
  EXPECT_EQ(hit->gameObject, &lab);
  EXPECT_EQ(hit->layer, 9);
  EXPECT_TRUE(hit->CompareTag("Laboratory"));
  // The box is 1 high around y 0.5, so its top is at 1 and a ray from y 5 travels 4.
  EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);

  std::vector<Collider*> found;
  // The small sphere lies wholly inside the box, touching none of its faces, and must still count
  // as an overlap.
  EXPECT_EQ(s.world.OverlapSphere({0.0f, 0.5f, 0.0f}, 0.1f, found), 1u);
  EXPECT_EQ(found.front(), lab.GetComponent<Collider>());
}

TEST(ColliderTest, StaticColliderFollowsItsObject) {
  PhysicsScene s;
  GameObject& wall = s.Box("Wall", {0.0f, 0.5f, 5.0f}, {2.0f, 1.0f, 0.2f});
  wall.transform().SetPosition({0.0f, 0.5f, 3.0f});
  s.Steps(1);
  auto hit = s.world.Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit.has_value());
  // The centre is now at z 3 and the wall is 0.2 thick, so the near face is at 3 - 0.1 = 2.9. The
  // old place would give 4.9.
  EXPECT_NEAR(hit->distance, 2.9f, 1e-3f);

  // Scale follows too: twice as thick.
  wall.transform().SetLocalScale({1.0f, 1.0f, 2.0f});
  s.Steps(1);
  hit = s.world.Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit.has_value());
  // Thickness 0.2 times scale 2 is 0.4, which brings the near face to 3 - 0.2 = 2.8.
  EXPECT_NEAR(hit->distance, 2.8f, 1e-3f);

  // As a child, it moves with its parent.
  GameObject& parent = s.scene().CreateObject("Parent");
  wall.SetParent(&parent);
  parent.transform().SetPosition({0.0f, 0.0f, 1.0f});
  s.Steps(1);
  hit = s.world.Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit.has_value());
  // The parent's shift of 1 puts the centre at z 4. The doubled thickness still holds, hence 4 -
  // 0.2 = 3.8.
  EXPECT_NEAR(hit->distance, 3.8f, 1e-3f);
}

TEST(ColliderTest, RigidbodyMovesItsObjectAndSleepsStanding) {
  PhysicsScene s;
  s.Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 7);
  GameObject& agent = s.Agent("Agent", {0.0f, 0.5f, 0.0f});
  Rigidbody& body = *agent.GetComponent<Rigidbody>();
  EXPECT_EQ(body.collider(), agent.GetComponent<Collider>());
  s.Steps(150);
  // The ground's top is at y 0 and the agent's position is at its feet, so standing means y near
  // 0.
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.02f);
  EXPECT_TRUE(body.IsSleeping());
  // Re-aiming a standing agent at the same point every frame keeps it asleep.
  for (int i = 0; i < 20; ++i) {
    // The target takes the agent's own height, so aiming turns it about the vertical and never
    // tilts it.
    agent.transform().LookAt({0.0f, agent.transform().position().y, 5.0f});
    s.Steps(1);
  }
  EXPECT_TRUE(body.IsSleeping());

  // Game code placing the object moves the body.
  agent.transform().SetPosition({3.0f, 0.0f, 0.0f});
  s.Steps(1);
  EXPECT_NEAR(agent.transform().position().x, 3.0f, 1e-3f);
  // The mask lets through layer 6 alone, the agents' layer. The ray runs along x 3, so a body left
  // behind at x 0 would be missed.
  auto hit = s.world.Raycast({3.0f, 0.3f, -2.0f}, {0.0f, 0.0f, 1.0f}, 5.0f, 1u << 6);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, &agent);

  // MovePosition goes through the body, a step later.
  body.MovePosition({3.0f, 0.0f, 1.0f});
  // Read before the step: the request alone must not move the transform.
  EXPECT_NEAR(agent.transform().position().z, 0.0f, 1e-4f);
  s.Steps(1);
  EXPECT_NEAR(agent.transform().position().z, 1.0f, 1e-3f);
}

TEST(ColliderTest, RigidbodyAddedAfterTheColliderTakesItOver) {
  PhysicsScene s;
  GameObject& crate = s.Box("Crate", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
  Collider& collider = *crate.GetComponent<Collider>();
  // Without a Rigidbody a collider's body is static. The body is asked for anew through the
  // collider in each check, so nothing here relies on its id staying the same.
  EXPECT_EQ(s.world.Type(collider.body()), BodyType::Static);
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  body.SetMass(4.0f);
  EXPECT_EQ(collider.attachedRigidbody(), &body);
  EXPECT_EQ(s.world.Type(collider.body()), BodyType::Dynamic);
  EXPECT_FLOAT_EQ(s.world.Mass(collider.body()), 4.0f);
  s.Steps(10);
  EXPECT_LT(crate.transform().position().y, 2.9f);
  body.SetKinematic(true);
  const float y = crate.transform().position().y;
  s.Steps(10);
  // Exact equality is meant: the speed gained in the fall must not carry on once the body is
  // kinematic.
  EXPECT_EQ(crate.transform().position().y, y);
}

TEST(ColliderTest, TorqueTumblesOnlyWhenUnfrozen) {
  PhysicsScene s;
  s.Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 7);
  GameObject& agent = s.Agent("Agent", {0.0f, 0.0f, 0.0f});
  Rigidbody& body = *agent.GetComponent<Rigidbody>();
  for (int i = 0; i < 25; ++i) {
    body.AddTorque({5.0f, 0.0f, 0.0f});
    s.Steps(1);
  }
  // An up.y of 0.9999 allows a tilt of under one degree. The same torque over the same 25 steps
  // must later pass about 26 degrees, where up.y falls below 0.9.
  EXPECT_GT(agent.transform().up().y, 0.9999f);
  body.SetConstraints(RigidbodyConstraints::None);
  for (int i = 0; i < 25; ++i) {
    body.AddTorque({5.0f, 0.0f, 0.0f});
    s.Steps(1);
  }
  EXPECT_LT(agent.transform().up().y, 0.9f);
  body.SetVelocity(glm::vec3(0.0f));
  body.SetAngularVelocity(glm::vec3(0.0f));
  EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
}

TEST(ColliderTest, TriggerEnterReachesTheEnteringObjectOncePerEntry) {
  PhysicsScene s;
  s.Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 7);
  GameObject& hole = s.Box("Hole", {0.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 1.0f}, 10);
  hole.GetComponent<Collider>()->SetTrigger(true);
  TriggerProbe& holeProbe = hole.AddComponent<TriggerProbe>();
  GameObject& agent = s.Agent("Agent", {0.0f, 0.0f, -2.0f});
  TriggerProbe& probe = agent.AddComponent<TriggerProbe>();
  s.Steps(1);  // first frames
  Rigidbody& body = *agent.GetComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) {
    // The target is built from the present position, so height is left as it is and z gains 0.04 a
    // pass: 60 passes lead from -2 to about 0.4.
    body.MovePosition(agent.transform().position() + glm::vec3(0.0f, 0.0f, 0.04f));
    s.Steps(1);
  }
  // Walked in and out again: one entry, after the step, naming the other side.
  ASSERT_EQ(probe.entered.size(), 1u);
  EXPECT_EQ(probe.entered.front(), hole.GetComponent<Collider>());
  EXPECT_TRUE(probe.afterStep);
  ASSERT_EQ(holeProbe.entered.size(), 1u);
  EXPECT_EQ(holeProbe.entered.front(), agent.GetComponent<Collider>());
  // A solid box 0.2 high would have stopped the agent at its near side or lifted it; getting past
  // z 0.3 at ground height shows that a trigger does neither.
  EXPECT_GT(agent.transform().position().z, 0.3f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.02f);
}

TEST(ColliderTest, SwallowedAgentDropsThroughTheField) {
  // The moving hole: a trigger moved by game code over a field of agents.
  PhysicsScene s;
  s.Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 7);
  GameObject& hole = s.scene().CreateObject("MovingHole");
  hole.layer = 10;
  hole.transform().SetPosition({-3.0f, 0.0f, 0.0f});
  // No Rigidbody here: the trigger is carried along by its object's transform.
  hole.AddComponent<Collider>(ShapeDesc::Cylinder(0.4f, 0.3f), true);
  GameObject& agent = s.Agent("Agent", {0.0f, 0.0f, 0.0f});
  TriggerProbe& probe = agent.AddComponent<TriggerProbe>();
  probe.dropOnEntry = true;
  GameObject& bystander = s.Agent("Bystander", {0.0f, 0.0f, 2.0f});
  s.Steps(150);
  // The agent must be asleep before the hole arrives, so that the entry is proven for a resting
  // body too.
  ASSERT_TRUE(agent.GetComponent<Rigidbody>()->IsSleeping());
  for (int i = 0; i < 150; ++i) {
    // 150 moves of 0.04 take the hole from x -3 to 3, over the agent at x 0 about halfway. The
    // bystander, 2 away on z, stays out of reach.
    hole.transform().Translate({0.04f, 0.0f, 0.0f});
    s.Steps(1);
  }
  EXPECT_EQ(probe.entered.size(), 1u);
  // Its collider is off, yet its body falls on, tumbling, out of every query.
  EXPECT_LT(agent.transform().position().y, -3.0f);
  EXPECT_LT(agent.transform().up().y, 0.999f);
  // All layers are asked for, so the move to layer 8 cannot be what hides the agent. The ray
  // starts 2 above it, already below the ground's underside at -1, and is long enough to reach it.
  EXPECT_FALSE(s.world
                   .Raycast(agent.transform().position() + glm::vec3(0.0f, 2.0f, 0.0f),
                            {0.0f, -1.0f, 0.0f}, 2.5f, PhysicsWorld::kAllLayers)
                   .has_value());
  EXPECT_NEAR(bystander.transform().position().y, 0.0f, 0.02f);
}

TEST(ColliderTest, DisabledColliderIsNotHitAndDoesNotCollide) {
  PhysicsScene s;
  GameObject& ground = s.Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 7);
  Collider& floor = *ground.GetComponent<Collider>();
  floor.SetEnabled(false);
  EXPECT_FALSE(s.world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}).has_value());
  GameObject& agent = s.Agent("Agent", {0.0f, 0.5f, 0.0f});
  s.Steps(50);
  // Below -1 the agent has passed the whole thickness of the ground, which spans y -1 to 0.
  EXPECT_LT(agent.transform().position().y, -1.0f);
  floor.SetEnabled(true);
  EXPECT_TRUE(s.world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}).has_value());

  // An inactive object's body holds still and is not hit; on activation it is
  // where its object was put meanwhile.
  agent.SetActive(false);
  const float y = agent.transform().position().y;
  s.Steps(10);
  EXPECT_EQ(agent.transform().position().y, y);
  EXPECT_FALSE(
      s.world.Raycast({0.0f, y + 0.3f, -3.0f}, {0.0f, 0.0f, 1.0f}, 6.0f, PhysicsWorld::kAllLayers)
          .has_value());
  agent.transform().SetPosition({1.0f, 0.0f, 0.0f});
  // Clears the speed of the earlier fall, so that the agent starts at rest on the ground it is put
  // back on.
  agent.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
  agent.SetActive(true);
  s.Steps(50);
  EXPECT_NEAR(agent.transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.02f);
}

TEST(ColliderTest, LayerChangeOnTheObjectIsSeenAtOnce) {
  PhysicsScene s;
  GameObject& agent = s.Agent("Agent", {0.0f, 0.0f, 0.0f});
  const std::uint32_t agents = 1u << 6;
  // Casts afresh at each call with no step in between, so the answer depends on the object's layer
  // at that moment.
  auto probe = [&] {
    return s.world.SphereCast({0.0f, 0.3f, -1.0f}, 0.14f, {0.0f, 0.0f, 1.0f}, 1.0f, agents);
  };
  EXPECT_TRUE(probe().has_value());
  agent.layer = 4;  // fleeing
  EXPECT_FALSE(probe().has_value());
  agent.layer = 6;
  ASSERT_TRUE(probe().has_value());
  EXPECT_EQ(probe()->layer, 6);
}

TEST(ColliderTest, DestroyedCollidersLeaveTheWorld) {
  PhysicsScene s;
  GameObject& box = s.Box("Box", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  EXPECT_EQ(s.world.bodyCount(), 1u);
  s.scene().Destroy(box);
  // The count is read a step after Destroy, not straight after it.
  s.Steps(1);
  EXPECT_EQ(s.world.bodyCount(), 0u);
  EXPECT_FALSE(s.world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}).has_value());

  // An agent destroyed mid-fall takes its body along.
  GameObject& agent = s.Agent("Agent", {0.0f, 2.0f, 0.0f});
  EXPECT_EQ(s.world.Type(agent.GetComponent<Collider>()->body()), BodyType::Dynamic);
  s.Steps(5);
  EXPECT_LT(agent.transform().position().y, 2.0f);
  s.scene().Destroy(agent);
  s.Steps(1);
  EXPECT_EQ(s.world.bodyCount(), 0u);
}

TEST(ColliderTest, WorldGoingFirstLeavesCollidersHarmless) {
  Log log;
  log.SetEchoToStderr(false);
  Platform platform(log);
  {
    PhysicsWorld world;
    platform.SetPhysics(&world, &world);
    platform.scenes.Register("Test", [](Scene&) {});
    platform.scenes.LoadSceneNow("Test");
    GameObject& o = platform.scenes.activeScene().CreateObject("Box");
    o.AddComponent<Collider>(ShapeDesc::Box(glm::vec3(1.0f)));
    o.AddComponent<Rigidbody>();
    // Detached while the world still lives; it is destroyed at the closing brace, while the scene
    // and its objects stay.
    platform.SetPhysics(nullptr, nullptr);
  }
  // The scene (and its collider) go after the world: nothing to reach back into.
  GameObject* o = platform.scenes.activeScene().Find("Box");
  ASSERT_NE(o, nullptr);
  // These calls have no result to check: they must simply get by without a world.
  o->GetComponent<Rigidbody>()->SetVelocity({1.0f, 0.0f, 0.0f});
  o->GetComponent<Collider>()->SetEnabled(false);
  // A collider reaching into the gone world is a use after free: the sanitizer run
  // (make test-asan, in CI) is what catches it.
  platform.scenes.Shutdown();
}

}  // namespace
}  // namespace pitfolk

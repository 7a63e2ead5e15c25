// Bodies meet what lies under them wherever they are: the broadphase's pairs form when bounds
// meet (also beyond the grid's edge and after a teleport) and go when a body leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "world_bodies.h"

namespace pitfolk {
namespace {

// Top at center.y + 0.5.
BodyDesc Slab(glm::vec3 center) {
  return testing::BoxBody(center, {4.0f, 1.0f, 4.0f});
}

BodyDesc Ball(glm::vec3 at) {
  return testing::BallBody(at, 0.25f, BodyType::Dynamic);
}

void Steps(PhysicsWorld& world, int n) {
  testing::StepWorld(world, n);
}

TEST(GridBroadphase, BallsRestOnSlabsWhereverTheyStand) {
  PhysicsWorld world;
  // Inside the grid, on a cell's corner, and beyond its edge on two sides.
  const std::vector<glm::vec3> places = {
      {0.3f, 0.0f, -0.2f}, {10.0f, 0.0f, 10.0f}, {150.0f, 0.0f, -20.0f}, {-90.0f, 0.0f, 130.0f}};
  std::vector<BodyId> balls;
  for (const glm::vec3& at : places) {
    world.AddBody(Slab(at));
    balls.push_back(world.AddBody(Ball(at + glm::vec3(0.0f, 2.0f, 0.0f))));
  }
  Steps(world, 150);
  for (std::size_t i = 0; i < balls.size(); ++i) {
    EXPECT_NEAR(world.Position(balls[i]).y, places[i].y + 0.75f, 0.05f) << "place " << i;
  }
}

TEST(GridBroadphase, TeleportedBallMeetsTheSlabItLandsOnAndLeavesTheOldOne) {
  PhysicsWorld world;
  world.AddBody(Slab({0.0f, 0.0f, 0.0f}));
  world.AddBody(Slab({40.0f, 5.0f, 0.0f}));
  const BodyId ball = world.AddBody(Ball({0.0f, 2.0f, 0.0f}));
  Steps(world, 100);
  ASSERT_NEAR(world.Position(ball).y, 0.75f, 0.05f);
  world.SetPose(ball, {40.0f, 6.5f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  world.SetVelocity(ball, glm::vec3(0.0f));
  Steps(world, 100);
  EXPECT_NEAR(world.Position(ball).y, 5.75f, 0.05f);
  // Back over empty ground next to the first slab: nothing holds it.
  world.SetPose(ball, {0.0f, 2.0f, 20.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  world.SetVelocity(ball, glm::vec3(0.0f));
  Steps(world, 50);
  EXPECT_LT(world.Position(ball).y, -2.0f);
}

TEST(GridBroadphase, BallFallsOnceTheSlabUnderItIsRemoved) {
  PhysicsWorld world;
  const BodyId slab = world.AddBody(Slab({0.0f, 0.0f, 0.0f}));
  const BodyId ball = world.AddBody(Ball({0.0f, 2.0f, 0.0f}));
  Steps(world, 100);
  ASSERT_NEAR(world.Position(ball).y, 0.75f, 0.05f);
  world.RemoveBody(slab);
  world.WakeUp(ball);
  Steps(world, 50);
  EXPECT_LT(world.Position(ball).y, -2.0f);
}

// A pair kept out while the ball was switched off forms once it is back, though their bounds
// met all along; a ball that leaves the slab and comes back meets it again.
TEST(GridBroadphase, PairsFormAgainAfterSwitchingOffAndAfterLeaving) {
  PhysicsWorld world;
  world.AddBody(Slab({0.0f, 0.0f, 0.0f}));
  const BodyId ball = world.AddBody(Ball({0.0f, 2.0f, 0.0f}));
  Steps(world, 100);
  ASSERT_NEAR(world.Position(ball).y, 0.75f, 0.05f);
  world.SetEnabled(ball, false);
  Steps(world, 2);
  world.SetEnabled(ball, true);
  Steps(world, 100);
  EXPECT_NEAR(world.Position(ball).y, 0.75f, 0.05f);
  // Thrown up well clear of the slab's bounds and caught again on the way down.
  world.SetVelocity(ball, {0.0f, 8.0f, 0.0f});
  Steps(world, 200);
  EXPECT_NEAR(world.Position(ball).y, 0.75f, 0.05f);
}

}  // namespace
}  // namespace pitfolk

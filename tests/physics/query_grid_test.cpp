// Casts and overlaps find every body where it is now: after moves across the query grid's cells,
// beyond its edge, after removal, and for bodies wide enough to be kept apart.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "world_bodies.h"

namespace pitfolk {
namespace {

constexpr std::uint32_t kMask = PhysicsWorld::kDefaultCastLayers;

BodyDesc Ball(glm::vec3 at, float radius) {
  return testing::BallBody(at, radius);
}

// A ray from high above `at` straight down hits the body there first.
void ExpectFoundAt(PhysicsWorld& world, BodyId body, glm::vec3 at, const std::string& what) {
  const auto hit = world.Raycast(at + glm::vec3(0.0f, 50.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(hit.has_value()) << what;
  EXPECT_EQ(hit->body, body) << what;
  std::vector<BodyId> found;
  world.OverlapSphere(at, 0.05f, found, kMask);
  EXPECT_NE(std::find(found.begin(), found.end(), body), found.end()) << what;
}

TEST(QueryGrid, BodiesAreFoundWhereverTheyMoved) {
  PhysicsWorld world;
  struct Case {
    glm::vec3 from;
    glm::vec3 to;
    const char* what;
  };
  const Case cases[] = {
      {{0.1f, 0.0f, 0.1f}, {0.35f, 0.0f, 0.35f}, "within a cell"},
      {{2.1f, 0.0f, 2.1f}, {2.6f, 0.0f, 1.6f}, "to the next cells"},
      {{-3.0f, 0.0f, 2.0f}, {20.0f, 0.0f, -30.0f}, "far across the grid"},
      {{1.0f, 0.0f, 1.0f}, {90.0f, 0.0f, -120.0f}, "beyond the grid's edge"},
      {{200.0f, 0.0f, 0.0f}, {-150.0f, 0.0f, 75.0f}, "from beyond one edge to beyond another"},
  };
  std::vector<BodyId> bodies;
  for (const Case& c : cases) bodies.push_back(world.AddBody(Ball(c.from, 0.05f)));
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    ExpectFoundAt(world, bodies[i], cases[i].from, std::string(cases[i].what) + ", before");
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    world.SetPose(bodies[i], cases[i].to, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    ExpectFoundAt(world, bodies[i], cases[i].to, std::string(cases[i].what) + ", after");
    // Nothing is left behind where it was.
    EXPECT_FALSE(
        world.Raycast(cases[i].from + glm::vec3(0.0f, 50.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 100.0f))
        << cases[i].what;
  }
}

TEST(QueryGrid, FallingBodyIsFoundAfterEachStepAndNotAfterRemoval) {
  PhysicsWorld world;
  BodyDesc d = Ball({0.3f, 5.0f, 0.3f}, 0.25f);
  d.type = BodyType::Dynamic;
  const BodyId ball = world.AddBody(d);
  world.SetVelocity(ball, {6.0f, 0.0f, -4.0f});
  for (int i = 0; i < 40; ++i) {
    world.Step();
    ExpectFoundAt(world, ball, world.Position(ball), "step " + std::to_string(i));
  }
  // Moved by the step's own placement, as a walker is.
  for (const glm::vec3 to : {glm::vec3(30.0f, 2.0f, 30.0f), glm::vec3(30.2f, 2.0f, 30.1f)}) {
    world.MovePosition(ball, to);
    world.Step();
    ExpectFoundAt(world, ball, world.Position(ball), "moved");
  }
  const glm::vec3 last = world.Position(ball);
  world.RemoveBody(ball);
  EXPECT_FALSE(world.Raycast(last + glm::vec3(0.0f, 50.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 100.0f));
  std::vector<BodyId> found;
  EXPECT_EQ(world.OverlapSphere(last, 1.0f, found, kMask), 0u);
}

TEST(QueryGrid, WideBodiesAndPlanesAreFoundEverywhere) {
  PhysicsWorld world;
  BodyDesc floor;
  floor.shape = ShapeDesc::Box({300.0f, 1.0f, 300.0f});
  floor.position = {0.0f, -0.5f, 0.0f};
  const BodyId slab = world.AddBody(floor);
  BodyDesc planeDesc;
  planeDesc.shape = ShapeDesc::Plane();
  planeDesc.position = {0.0f, -10.0f, 0.0f};
  const BodyId plane = world.AddBody(planeDesc);
  for (const glm::vec3 at :
       {glm::vec3(0.0f), glm::vec3(63.9f, 0.0f, -63.9f), glm::vec3(-140.0f, 0.0f, 140.0f)}) {
    const auto onSlab = world.Raycast(at + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(onSlab.has_value());
    EXPECT_EQ(onSlab->body, slab);
    // Below the slab only the plane is left.
    const auto below = world.Raycast(at + glm::vec3(0.0f, -2.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->body, plane);
  }
}

// A long slanted cast crosses many cells; it must still see a body near its far end.
TEST(QueryGrid, LongSlantedCastSeesBodiesAlongItsWholePath) {
  PhysicsWorld world;
  const BodyId nearBall = world.AddBody(Ball({10.0f, 0.0f, 10.0f}, 0.3f));
  const BodyId farBall = world.AddBody(Ball({40.0f, 0.0f, 40.0f}, 0.3f));
  const glm::vec3 dir = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
  const auto first = world.SphereCast({0.0f, 0.0f, 0.0f}, 0.1f, dir, 100.0f);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->body, nearBall);
  world.RemoveBody(nearBall);
  const auto second = world.SphereCast({0.0f, 0.0f, 0.0f}, 0.1f, dir, 100.0f);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->body, farBall);
  EXPECT_NEAR(second->distance, glm::length(glm::vec3(40.0f, 0.0f, 40.0f)) - 0.4f, 1e-3f);
}

}  // namespace
}  // namespace pitfolk

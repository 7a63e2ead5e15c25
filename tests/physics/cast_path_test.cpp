// A straight-down ray looks only at the grid cell under it and lets bodies go on their x and z
// alone: it must still find what it finds from any other direction, on cell edges and corners,
// at the very border of a body's bounds, and between bodies met at the same distance.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "world_bodies.h"

namespace pitfolk {
namespace {

constexpr std::uint32_t kMask = PhysicsWorld::kDefaultCastLayers;

BodyDesc Box(glm::vec3 center, glm::vec3 size) {
  return testing::BoxBody(center, size);
}

BodyDesc Ball(glm::vec3 center, float radius) {
  return testing::BallBody(center, radius);
}

BodyDesc Agent(glm::vec3 feet) {
  BodyDesc d;
  d.shape = ShapeDesc::Capsule(0.15f, 0.9f, {0.0f, 0.45f, 0.0f});
  d.type = BodyType::Dynamic;
  d.position = feet;
  d.freezeRotation = true;
  d.layer = 6;
  return d;
}

std::vector<BodyId> Candidates(const CastMemo& memo) {
  std::vector<BodyId> out;
  for (int i = 0; i < memo.candidateCount && i < CastMemo::kMaxCandidates; ++i) {
    out.push_back(memo.candidates[i].body);
  }
  return out;
}

TEST(CastPath, DownRayFindsTheNearestBodyOnCellEdgesCornersAndTies) {
  // Cell borders lie every 0.5 from -48 on x and z: 0.5 is one on both.
  struct Made {
    glm::vec3 center;
    glm::vec3 size;
  };
  struct Case {
    const char* what;
    glm::vec3 from;
    std::vector<Made> bodies;
    int expected;  // index into bodies, -1: nothing
    float distance;
  };
  const Case cases[] = {
      {"on the corner of four cells, four boxes over it",
       {0.5f, 5.0f, 0.5f},
       {{{0.35f, 0.5f, 0.35f}, {0.4f, 1.0f, 0.4f}},
        {{0.65f, 1.0f, 0.35f}, {0.4f, 2.0f, 0.4f}},
        {{0.35f, 1.5f, 0.65f}, {0.4f, 3.0f, 0.4f}},
        {{0.65f, 1.0f, 0.65f}, {0.4f, 2.0f, 0.4f}}},
       2,
       2.0f},
      {"on a cell edge, grazing the faces of two boxes",
       {0.5f, 5.0f, 0.2f},
       {{{0.25f, 0.5f, 0.25f}, {0.5f, 1.0f, 0.5f}}, {{0.75f, 1.0f, 0.25f}, {0.5f, 2.0f, 0.5f}}},
       1,
       3.0f},
      {"a tie on a cell edge: the box made first",
       {0.5f, 5.0f, 0.2f},
       {{{0.75f, 1.0f, 0.25f}, {0.5f, 2.0f, 0.5f}}, {{0.25f, 1.0f, 0.25f}, {0.5f, 2.0f, 0.5f}}},
       0,
       3.0f},
      {"the same tie made the other way round",
       {0.5f, 5.0f, 0.2f},
       {{{0.25f, 1.0f, 0.25f}, {0.5f, 2.0f, 0.5f}}, {{0.75f, 1.0f, 0.25f}, {0.5f, 2.0f, 0.5f}}},
       0,
       3.0f},
      {"just off a box's face, in the box's own cell",
       {std::nextafter(0.5f, 1.0f), 5.0f, 0.2f},
       {{{0.25f, 1.0f, 0.25f}, {0.5f, 2.0f, 0.5f}}},
       -1,
       0.0f},
      {"over a box wide enough to be kept apart from the cells",
       {-7.25f, 5.0f, 3.5f},
       {{{0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}}, {{-7.0f, 0.5f, 3.5f}, {0.5f, 1.0f, 0.5f}}},
       1,
       4.0f},
      {"beyond the grid's edge, above a ball",
       {70.0f, 5.0f, -90.0f},
       {{{70.1f, 0.0f, -90.0f}, {0.0f, 0.0f, 0.0f}}},
       0,
       -1.0f},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    std::vector<BodyId> ids;
    for (const Made& m : c.bodies) {
      ids.push_back(
          world.AddBody(m.size == glm::vec3(0.0f) ? Ball(m.center, 0.5f) : Box(m.center, m.size)));
    }
    const auto hit = world.Raycast(c.from, {0.0f, -1.0f, 0.0f}, 10.0f);
    if (c.expected < 0) {
      EXPECT_FALSE(hit.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << c.what;
    EXPECT_EQ(hit->body, ids[static_cast<std::size_t>(c.expected)]) << c.what;
    if (c.distance < 0.0f) continue;
    EXPECT_FLOAT_EQ(hit->distance, c.distance) << c.what;
    EXPECT_EQ(hit->normal, glm::vec3(0.0f, 1.0f, 0.0f)) << c.what;
  }
}

// A ray all but straight down takes the general path over the grid; it must look at the very same
// bodies, even where the ray runs along the border of a body's bounds or of a cell.
TEST(CastPath, DownRayLooksAtTheSameBodiesAsANearlyDownRay) {
  PhysicsWorld world;
  world.AddBody(Box({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}));
  const glm::vec3 ball(0.3f, 0.2f, 0.8f);
  world.AddBody(Ball(ball, 0.25f));
  world.AddBody(Agent({0.1f, 0.0f, 0.6f}));
  world.AddBody(Box({0.75f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}));
  // Around the cell borders and around where the bodies' bounds end (their shapes plus a little).
  std::vector<float> xs;
  for (float at :
       {0.0f, 0.5f, 1.0f, ball.x - 0.3f, ball.x + 0.3f, 0.1f - 0.2f, 0.1f + 0.2f, 0.45f, 1.05f}) {
    float x = at;
    for (int i = 0; i < 3; ++i) x = std::nextafter(x, -1.0f);
    for (int i = 0; i < 7; ++i) {
      xs.push_back(x);
      x = std::nextafter(x, 2.0f);
    }
  }
  for (float x : xs) {
    for (float z : {0.25f, 0.5f, 0.6f, ball.z - 0.3f, ball.z, 0.8f + 0.3f}) {
      const glm::vec3 from(x, 3.0f, z);
      CastMemo down;
      CastMemo nearly;
      const auto a = world.Raycast(from, {0.0f, -1.0f, 0.0f}, 10.0f, kMask, down);
      const auto b = world.Raycast(from, {1e-30f, -1.0f, 0.0f}, 10.0f, kMask, nearly);
      const std::string what = "at " + std::to_string(x) + ", " + std::to_string(z);
      ASSERT_EQ(a.has_value(), b.has_value()) << what;
      ASSERT_TRUE(a.has_value()) << what;
      EXPECT_EQ(a->body, b->body) << what;
      EXPECT_FLOAT_EQ(a->distance, b->distance) << what;
      EXPECT_EQ(Candidates(down), Candidates(nearly)) << what;
      EXPECT_EQ(down.candidateCount, nearly.candidateCount) << what;
    }
  }
}

TEST(CastPath, CasterInsideItsOwnCapsuleSeesWhatLiesBeyond) {
  PhysicsWorld world;
  const BodyId ground = world.AddBody(Box({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}));
  const BodyId own = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  const BodyId ahead = world.AddBody(Agent({0.0f, 0.0f, 0.4f}));
  // The front check from the feet: its own capsule and the ground are looked at, not hit.
  CastMemo memo;
  const auto front =
      world.SphereCast({0.0f, 0.0f, 0.0f}, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f, kMask, memo);
  ASSERT_TRUE(front.has_value());
  EXPECT_EQ(front->body, ahead);
  // It meets the lower end of the capsule ahead, 0.15 above its own centre.
  EXPECT_NEAR(front->distance, 0.4f - std::sqrt(0.29f * 0.29f - 0.15f * 0.15f), 1e-4f);
  const std::vector<BodyId> looked = Candidates(memo);
  EXPECT_NE(std::find(looked.begin(), looked.end(), own), looked.end());
  EXPECT_NE(std::find(looked.begin(), looked.end(), ground), looked.end());
  // A ray down from inside its own capsule, on and off its axis, goes on to the ground.
  for (const glm::vec3 from : {glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.1f, 0.3f, -0.05f),
                               glm::vec3(0.12f, 0.3f, 0.12f)}) {
    const auto down = world.Raycast(from, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->body, ground);
    EXPECT_FLOAT_EQ(down->distance, from.y);
  }
  // Straight up from inside it, nothing above.
  EXPECT_FALSE(world.Raycast({0.0f, 0.3f, 0.0f}, {0.0f, 1.0f, 0.0f}, 10.0f).has_value());
}

// A cell holding more bodies than it keeps in itself, and more than a short cast lists on the
// stack: a column of boxes under the ray, made bottom first, met from the top down.
TEST(CastPath, RayThroughACrowdedCellStillMeetsTheNearest) {
  for (const int height : {10, 30}) {
    PhysicsWorld world;
    std::vector<BodyId> column;
    for (int i = 0; i < height; ++i) {
      column.push_back(
          world.AddBody(Box({0.2f, 0.25f * static_cast<float>(i), 0.2f}, glm::vec3(0.2f))));
    }
    const std::string what = std::to_string(height) + " boxes";
    for (const glm::vec3 dir : {glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1e-30f, -1.0f, 0.0f)}) {
      const auto hit = world.Raycast({0.2f, 20.0f, 0.2f}, dir, 30.0f);
      ASSERT_TRUE(hit.has_value()) << what;
      EXPECT_EQ(hit->body, column.back()) << what;
      EXPECT_FLOAT_EQ(hit->distance, 20.0f - (0.25f * static_cast<float>(height - 1) + 0.1f))
          << what;
      // From below, the bottom one.
      const auto up = world.Raycast({0.2f, -5.0f, 0.2f}, -dir, 30.0f);
      ASSERT_TRUE(up.has_value()) << what;
      EXPECT_EQ(up->body, column.front()) << what;
      EXPECT_FLOAT_EQ(up->distance, 5.0f - 0.1f) << what;
    }
    // Inside the column a ray sees the next box down, not the one it starts in.
    const auto inside = world.Raycast({0.2f, 0.25f * 5.0f, 0.2f}, {0.0f, -1.0f, 0.0f}, 30.0f);
    ASSERT_TRUE(inside.has_value()) << what;
    EXPECT_EQ(inside->body, column[4]) << what;
  }
}

}  // namespace
}  // namespace pitfolk

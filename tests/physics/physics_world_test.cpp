/*
 * Checks the physics world through its public calls alone: bodies are described, added and
 * stepped, then read back or probed with rays, sphere casts and overlaps. Each test builds its own
 * world, so no state passes from one to the next. Small helpers describe static shapes and an
 * upright agent capsule, and RunFor turns seconds into fixed steps. Expected distances are worked
 * out from the sizes and places of the shapes, with tolerances that leave room for contact and
 * cast error.
 */
#include "platform/physics/physics_world.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace pitfolk {
namespace {

// The size is the full extent and the position the centre: a height of 1 at y = -0.5 puts the top
// at y = 0, the floor level used by many of these tests.
BodyDesc StaticBox(glm::vec3 position, glm::vec3 size, int layer = 0) {
  BodyDesc d;
  d.shape = ShapeDesc::Box(size);
  d.position = position;
  d.layer = layer;
  return d;
}

BodyDesc StaticSphere(glm::vec3 position, float radius, int layer = 0) {
  BodyDesc d;
  d.shape = ShapeDesc::Sphere(radius);
  d.position = position;
  d.layer = layer;
  return d;
}

// An agent: capsule of radius 0.15, 0.6 tall, origin at its feet.
BodyDesc Agent(glm::vec3 feet, bool frozen = true) {
  BodyDesc d;
  // The offset of 0.3 is half the height, which puts the lowest point at the body's position. A
  // test that needs the centre of a turned capsule has to turn this offset too.
  d.shape = ShapeDesc::Capsule(0.15f, 0.6f, {0.0f, 0.3f, 0.0f});
  d.type = BodyType::Dynamic;
  d.position = feet;
  d.freezeRotation = frozen;
  d.layer = 6;
  return d;
}

void RunFor(PhysicsWorld& world, float seconds) {
  // Rounds to the nearest step instead of cutting off, so a float quotient just under a whole
  // number does not lose a step: with steps of 0.02, 0.5 seconds must give 25 and not 24.
  const int steps = static_cast<int>(std::lround(seconds / PhysicsWorld::kFixedStep));
  for (int i = 0; i < steps; ++i) world.Step();
}

// The w of a unit quaternion is the cosine of half the angle. Since q and -q are the same turn,
// its sign is dropped, and the min keeps a w that rounding lifted above 1 from making acos return
// NaN.
float AngleFromIdentity(glm::quat q) {
  return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w)));
}

TEST(PhysicsWorldTest, LayerMasksAndTheDefaults) {
  PhysicsWorld world;
  // A column of thin slabs under a ray from above, nearest first.
  const int layers[] = {2, 9, 6, 7};
  std::vector<BodyId> slab;
  for (int i = 0; i < 4; ++i) {
    slab.push_back(world.AddBody(
        StaticBox({0.0f, -static_cast<float>(i), 0.0f}, {2.0f, 0.2f, 2.0f}, layers[i])));
  }
  const glm::vec3 top(0.0f, 5.0f, 0.0f);
  const glm::vec3 down(0.0f, -1.0f, 0.0f);
  struct Case {
    std::uint32_t mask;
    int expected;  // slab index, -1 for no hit
  };
  // The expected index is the topmost slab whose layer bit is in the mask. With bits 6 and 7 set,
  // slabs 2 and 3 both qualify, and slab 2 at y = -2 is met before slab 3 at y = -3. Bit 4 names a
  // layer that no slab has.
  const Case cases[] = {
      {PhysicsWorld::kDefaultCastLayers, 1},  // layer 2 ignored without a mask
      {PhysicsWorld::kAllLayers, 0},
      {1u << 7, 3},  // the steering mask, 128
      {(1u << 6) | (1u << 7), 2},
      {1u << 4, -1},
      {0u, -1},
  };
  for (const Case& c : cases) {
    auto ray = world.Raycast(top, down, PhysicsWorld::kUnbounded, c.mask);
    auto sphere = world.SphereCast(top, 0.3f, down, PhysicsWorld::kUnbounded, c.mask);
    if (c.expected < 0) {
      EXPECT_FALSE(ray.has_value()) << "mask " << c.mask;
      EXPECT_FALSE(sphere.has_value()) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(ray.has_value()) << "mask " << c.mask;
    ASSERT_TRUE(sphere.has_value()) << "mask " << c.mask;
    EXPECT_EQ(ray->body, slab[c.expected]);
    EXPECT_EQ(ray->layer, layers[c.expected]);
    EXPECT_EQ(sphere->body, slab[c.expected]);
  }
  // Overlaps without a mask see every layer, layer 2 included.
  std::vector<BodyId> found;
  // The query's centre is midway down the column. The faces of the first and last slab nearest to
  // it, at y = -0.1 and y = -2.9, are both 1.4 away, well within the radius of 2.
  EXPECT_EQ(world.OverlapSphere({0.0f, -1.5f, 0.0f}, 2.0f, found), 4u);
  EXPECT_EQ(world.OverlapSphere({0.0f, -1.5f, 0.0f}, 2.0f, found, 1u << 2), 1u);
  EXPECT_EQ(found.front(), slab[0]);
}

TEST(PhysicsWorldTest, RayHitReportsPointNormalAndDistance) {
  PhysicsWorld world;
  BodyId ground = world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}));
  // From far away, as a camera ray comes.
  auto hit = world.Raycast({0.0f, 40.0f, -30.0f}, glm::vec3(0.0f, -40.0f, 30.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, ground);
  // The direction is not of unit length, yet the distance comes in world units: from 40 up and 30
  // back, the origin is sqrt(1600 + 900) = 50 away.
  EXPECT_NEAR(hit->distance, 50.0f, 1e-3f);
  EXPECT_NEAR(glm::length(hit->point), 0.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  // Too short to get there.
  EXPECT_FALSE(world.Raycast({0.0f, 40.0f, -30.0f}, glm::vec3(0.0f, -4.0f, 3.0f), 49.9f));
  // Bad input finds nothing and does not crash.
  EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 0.0f}, glm::vec3(0.0f)));
  EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, -1.0f));
  EXPECT_FALSE(world.Raycast({NAN, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
}

TEST(PhysicsWorldTest, CastsStartingInsideABodyDoNotSeeIt) {
  PhysicsWorld world;
  BodyId ground = world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 7));
  // The agent's own capsule around the probe point.
  BodyId agent = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  BodyId ahead = world.AddBody(Agent({0.0f, 0.0f, 0.5f}));

  // Starts at the centre of the agent's capsule, so the agent itself must be skipped for the
  // floor, 0.3 below, to be the first hit.
  auto down = world.Raycast({0.0f, 0.3f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->body, ground);
  EXPECT_NEAR(down->distance, 0.3f, 1e-4f);

  // The front check: a sphere from the agent's middle, forward.
  auto front = world.SphereCast({0.0f, 0.3f, 0.0f}, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f);
  ASSERT_TRUE(front.has_value());
  EXPECT_EQ(front->body, ahead);
  // At contact the centres are apart by both radii, so the sphere travels 0.5 - 0.15 - 0.14 =
  // 0.21, which is within the limit of 0.25.
  EXPECT_NEAR(front->distance, 0.5f - 0.15f - 0.14f, 2e-3f);
  EXPECT_NE(front->body, agent);

  // From anywhere inside any shape, casts go on to what lies beyond it.
  const ShapeDesc shapes[] = {ShapeDesc::Box(glm::vec3(1.0f)), ShapeDesc::Sphere(0.5f),
                              ShapeDesc::Capsule(0.3f, 1.0f), ShapeDesc::Cylinder(0.5f, 1.0f)};
  for (const ShapeDesc& shape : shapes) {
    for (glm::vec3 dir : {glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f)}) {
      for (float offset : {0.0f, 0.2f, 0.4f}) {
        // A new world for each combination, so that the bodies of one case cannot be hit in the
        // next.
        PhysicsWorld one;
        BodyDesc around;
        around.shape = shape;
        one.AddBody(around);
        // Its near face is 4.5 from the middle, clear of the shape around the start, and it
        // reaches 0.5 to each side, so a cast offset by 0.4 still meets it.
        BodyId beyond = one.AddBody(StaticBox(dir * 5.0f, glm::vec3(1.0f)));
        const glm::vec3 origin(offset, 0.0f, 0.0f);
        auto ray = one.Raycast(origin, dir);
        auto sphere = one.SphereCast(origin, 0.1f, dir);
        ASSERT_TRUE(ray.has_value());
        ASSERT_TRUE(sphere.has_value());
        EXPECT_EQ(ray->body, beyond) << "kind " << static_cast<int>(shape.kind) << " at " << offset;
        EXPECT_EQ(sphere->body, beyond)
            << "kind " << static_cast<int>(shape.kind) << " at " << offset;
      }
    }
  }

  // A ray from inside a box goes on to what lies beyond it.
  BodyId wall = world.AddBody(StaticBox({0.0f, 0.5f, 4.0f}, {2.0f, 1.0f, 0.2f}));
  world.AddBody(StaticBox({0.0f, 0.5f, 2.0f}, {1.0f, 1.0f, 1.0f}));
  auto through = world.Raycast({0.0f, 0.5f, 2.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(through.has_value());
  EXPECT_EQ(through->body, wall);
  // The near face of the wall is at z = 4 - 0.1 = 3.9, and the ray starts at z = 2, in the middle
  // of the box it has to leave.
  EXPECT_NEAR(through->distance, 1.9f, 1e-3f);
}

TEST(PhysicsWorldTest, SphereCastHitsTheNearestOfTwo) {
  PhysicsWorld world;
  BodyId farther = world.AddBody(StaticSphere({0.0f, 0.0f, 6.0f}, 0.5f));
  // Added second and set off to the side, while the farther sphere is added first and lies
  // straight ahead: neither the order of adding nor a central hit may decide, only the distance
  // along the cast.
  BodyId nearer = world.AddBody(StaticSphere({0.3f, 0.0f, 3.0f}, 0.5f));
  // Beside the path, out of the swept radius.
  world.AddBody(StaticSphere({1.2f, 0.0f, 1.5f}, 0.5f));

  auto hit = world.SphereCast({0.0f, 0.0f, 0.0f}, 0.25f, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, nearer);
  // Centres 0.75 apart at contact: z = 3 - sqrt(0.75^2 - 0.3^2).
  EXPECT_NEAR(hit->distance, 3.0f - std::sqrt(0.75f * 0.75f - 0.09f), 2e-3f);
  // The point reported lies on the surface of the body hit, one radius from its centre, and is not
  // the centre of the swept sphere.
  EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0.3f, 0.0f, 3.0f)), 0.5f, 2e-3f);

  world.SetEnabled(nearer, false);
  hit = world.SphereCast({0.0f, 0.0f, 0.0f}, 0.25f, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, farther);
  // The path is 6 - 0.5 - 0.25 = 5.25 long, so the limit of 5.2 in the next check ends just short
  // of contact.
  EXPECT_NEAR(hit->distance, 5.25f, 2e-3f);
  EXPECT_FALSE(world.SphereCast({0.0f, 0.0f, 0.0f}, 0.25f, {0.0f, 0.0f, 1.0f}, 5.2f));
}

TEST(PhysicsWorldTest, OverlapReturnsExactlyTheBodiesWithinTheRadius) {
  PhysicsWorld world;
  const float r = 1.0f;
  const float e = 0.01f;
  struct Case {
    BodyDesc desc;
    bool inside;
  };
  // Each shape once just inside and once just outside the radius around the origin.
  std::vector<Case> cases;
  // Each shape is placed so that its point nearest to the origin is gap away: 0.99 has to be found
  // and 1.01 has not.
  for (float gap : {r - e, r + e}) {
    const bool in = gap < r;
    cases.push_back({StaticSphere({gap + 0.5f, 0.0f, 0.0f}, 0.5f), in});
    cases.push_back({StaticBox({0.0f, gap + 0.25f, 0.0f}, {4.0f, 0.5f, 4.0f}), in});
    // Off a box corner: its bounds reach the sphere long before the box does.
    const float c = gap / std::sqrt(3.0f) + 0.5f;
    // The nearest corner has gap / sqrt(3) on each axis, which makes its distance gap. For 0.99
    // that is about 0.572, and the centre lies half a side further out, at about 1.072.
    cases.push_back({StaticBox({c, c, c + 10.0f}, glm::vec3(1.0f)), in});
    // The feet are at y = gap and the rest of the capsule stands above them, so its lowest point
    // is the nearest one.
    BodyDesc capsule = Agent({0.0f, gap, 0.0f});
    capsule.type = BodyType::Static;
    cases.push_back({capsule, in});
    BodyDesc cylinder;
    cylinder.shape = ShapeDesc::Cylinder(0.5f, 2.0f);
    cylinder.position = {-(gap + 0.5f), 0.0f, 0.0f};
    cases.push_back({cylinder, in});
  }
  // The corner boxes stand 10 away on z; move them back to the origin's side.
  for (Case& c : cases) {
    // Only the corner boxes can pass this test: their z is about 11.07, while the other cases have
    // z = 0.
    if (c.desc.position.z > 5.0f) c.desc.position.z -= 10.0f;
  }
  // Place each case in a world of its own so they cannot hide one another.
  for (const Case& c : cases) {
    PhysicsWorld one;
    BodyId id = one.AddBody(c.desc);
    std::vector<BodyId> found;
    one.OverlapSphere(glm::vec3(0.0f), r, found);
    EXPECT_EQ(found.size(), c.inside ? 1u : 0u)
        << "kind " << static_cast<int>(c.desc.shape.kind) << " at " << c.desc.position.x << ","
        << c.desc.position.y << "," << c.desc.position.z;
    if (!found.empty()) {
      EXPECT_EQ(found.front(), id);
    }
  }
  // All the inside ones together, and nothing else.
  std::vector<BodyId> inside;
  for (const Case& c : cases) {
    BodyId id = world.AddBody(c.desc);
    if (c.inside) inside.push_back(id);
  }
  std::vector<BodyId> found;
  world.OverlapSphere(glm::vec3(0.0f), r, found);
  // The lists are compared whole, so order counts as well: the ids must come in the order in which
  // the bodies were added. The bodies overlap one another, but no step is run that could push them
  // apart.
  EXPECT_EQ(found, inside);
}

// A floor of four boxes framing a 2 x 2 pit at the origin, top at y = 0.
void BuildFloorWithGap(PhysicsWorld& world) {
  // The first two boxes cover x from -7 to 7 beyond z = 1 and z = -1. The other two fill the strip
  // between them from 1 to 7 on either side in x, which leaves the square within 1 of the origin
  // open.
  world.AddBody(StaticBox({0.0f, -0.5f, 6.0f}, {14.0f, 1.0f, 10.0f}, 7));
  world.AddBody(StaticBox({0.0f, -0.5f, -6.0f}, {14.0f, 1.0f, 10.0f}, 7));
  world.AddBody(StaticBox({4.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 2.0f}, 7));
  world.AddBody(StaticBox({-4.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 2.0f}, 7));
}

TEST(PhysicsWorldTest, CapsulePushedOverTheGapFallsThrough) {
  PhysicsWorld world;
  BuildFloorWithGap(world);
  BodyId agent = world.AddBody(Agent({0.0f, 0.05f, -3.0f}));
  RunFor(world, 3.0f);
  // It settles on the floor and falls asleep there.
  EXPECT_NEAR(world.Position(agent).y, 0.0f, 0.02f);
  EXPECT_NEAR(world.Position(agent).z, -3.0f, 0.01f);
  EXPECT_TRUE(world.IsSleeping(agent));

  // Walk it toward the pit at 2.2 units per second, as the agents do.
  float lowest = 0.0f;
  // The agent is asleep when the walk begins, so the move must also wake it. At 0.044 a step it
  // needs about 46 steps to cover the 2 units to the pit's edge, and the limit of 200 only ends
  // the loop if it never falls.
  for (int i = 0; i < 200 && lowest >= -3.0f; ++i) {
    const glm::vec3 p = world.Position(agent);
    // The target keeps the current height, so the walk stops once the feet are 0.1 below the
    // floor, and gravity alone takes the agent down from there.
    if (p.y > -0.1f) world.MovePosition(agent, p + glm::vec3(0.0f, 0.0f, 2.2f * 0.02f));
    world.Step();
    lowest = world.Position(agent).y;
  }
  EXPECT_LT(lowest, -3.0f);
  const glm::vec3 end = world.Position(agent);
  // Being within 1 of the origin on x and z shows that it went down through the pit and not over
  // the floor's outer edge.
  EXPECT_LT(std::fabs(end.z), 1.0f);
  EXPECT_LT(std::fabs(end.x), 1.0f);
}

TEST(PhysicsWorldTest, TumbledCapsuleComesToRestLyingOnABox) {
  PhysicsWorld world;
  world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}));
  BodyDesc lying = Agent({0.0f, 0.5f, 0.0f}, false);
  // A quarter turn about z lays the capsule's long axis along x.
  lying.rotation = glm::angleAxis(1.5707963f, glm::vec3(0.0f, 0.0f, 1.0f));
  BodyId agent = world.AddBody(lying);
  BodyDesc leaning = Agent({2.0f, 0.5f, 0.0f}, false);
  leaning.rotation = glm::angleAxis(0.6f, glm::vec3(1.0f, 0.0f, 0.0f));
  BodyId other = world.AddBody(leaning);
  RunFor(world, 4.0f);
  // Flat on the box, its core a radius above the top: it neither sinks nor rolls away.
  const glm::vec3 centre =
      world.Position(agent) + world.Rotation(agent) * glm::vec3(0.0f, 0.3f, 0.0f);
  EXPECT_NEAR(centre.y, 0.15f, 0.01f);
  // The capsule's own up axis, turned into the world, has no height left when it lies flat.
  EXPECT_NEAR(std::fabs((world.Rotation(agent) * glm::vec3(0.0f, 1.0f, 0.0f)).y), 0.0f, 0.02f);
  EXPECT_LT(glm::length(world.Velocity(agent)), 0.05f);
  // The leaning one topples over and lies down too.
  const glm::vec3 up = world.Rotation(other) * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_LT(std::fabs(up.y), 0.05f);
  // Checks the height of the centre, not of the body's origin at the feet. Lying flat it would be
  // 0.15, so 0.13 allows only a little sinking.
  EXPECT_GT(world.Position(other).y + (world.Rotation(other) * glm::vec3(0.0f, 0.3f, 0.0f)).y,
            0.13f);
}

TEST(PhysicsWorldTest, SphereCastMeetsCylindersAndBoxEdges) {
  PhysicsWorld world;
  BodyDesc drum;
  drum.shape = ShapeDesc::Cylinder(0.5f, 1.0f);
  drum.position = {0.0f, 0.0f, 3.0f};
  BodyId cylinder = world.AddBody(drum);
  auto hit = world.SphereCast({0.0f, 0.0f, 0.0f}, 0.2f, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, cylinder);
  // The drum's near side is at z = 3 - 0.5 = 2.5, and the sphere's centre stops its radius of 0.2
  // before that. The contact point below is on the drum itself.
  EXPECT_NEAR(hit->distance, 2.3f, 5e-3f);
  EXPECT_NEAR(hit->point.z, 2.5f, 5e-3f);

  // A box turned 45 degrees about y: the sphere meets its vertical edge.
  BodyDesc turned = StaticBox({0.0f, 0.0f, -3.0f}, glm::vec3(1.0f));
  turned.rotation = glm::angleAxis(0.78539816f, glm::vec3(0.0f, 1.0f, 0.0f));
  BodyId box = world.AddBody(turned);
  hit = world.SphereCast({0.0f, 0.0f, 0.0f}, 0.2f, {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
  // Turned by 45 degrees, the box reaches half its diagonal towards the start, sqrt(0.5) or about
  // 0.707, instead of 0.5. The path is thus 3 - 0.707 - 0.2, about 2.093.
  EXPECT_NEAR(hit->distance, 3.0f - std::sqrt(0.5f) - 0.2f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, 1.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0.0f, 0.0f, -3.0f + std::sqrt(0.5f))), 0.0f,
              1e-4f);
}

TEST(PhysicsWorldTest, CapsuleBesideTheGapStaysUp) {
  PhysicsWorld world;
  BuildFloorWithGap(world);
  // Pushed along the pit's side, never over it.
  BodyId agent = world.AddBody(Agent({1.3f, 0.0f, -3.0f}));
  for (int i = 0; i < 150; ++i) {
    // 150 moves of 0.044 make 6.6 units, enough to pass the pit and cross the seams between floor
    // boxes at z = -1 and z = 1. At x = 1.3 the capsule reaches in to 1.15, clear of the pit's
    // edge at x = 1.
    world.MovePosition(agent, world.Position(agent) + glm::vec3(0.0f, 0.0f, 0.044f));
    world.Step();
  }
  EXPECT_GT(world.Position(agent).z, 2.0f);
  EXPECT_NEAR(world.Position(agent).y, 0.0f, 0.05f);
}

TEST(PhysicsWorldTest, PlaneIsEndlessStaticGround) {
  PhysicsWorld world;
  BodyDesc ground;
  ground.shape = ShapeDesc::Plane();
  ground.type = BodyType::Dynamic;  // a plane never moves
  ground.position = {0.0f, -1.0f, 0.0f};
  BodyId plane = world.AddBody(ground);
  // The world overrides the type that was asked for, as the description said dynamic.
  EXPECT_EQ(world.Type(plane), BodyType::Static);
  BodyId agent = world.AddBody(Agent({500.0f, 0.0f, -300.0f}));
  RunFor(world, 2.0f);
  EXPECT_NEAR(world.Position(agent).y, -1.0f, 0.02f);
  auto ray = world.Raycast({0.0f, 40.0f, -30.0f}, glm::vec3(0.0f, -41.0f, 30.0f));
  ASSERT_TRUE(ray.has_value());
  EXPECT_EQ(ray->body, plane);
  EXPECT_NEAR(ray->point.y, -1.0f, 1e-3f);
  auto sphere = world.SphereCast({0.0f, 3.0f, 0.0f}, 0.5f, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(sphere.has_value());
  // From y = 3 down to the plane at y = -1 is 4 units, less the sphere's radius of 0.5.
  EXPECT_NEAR(sphere->distance, 3.5f, 2e-3f);
  std::vector<BodyId> found;
  // Touching counts as overlapping: at y = -0.5 a radius of 0.5 reaches the plane at y = -1
  // exactly, while from y = -0.4 it ends 0.1 above it.
  EXPECT_EQ(world.OverlapSphere({7.0f, -0.5f, 9.0f}, 0.5f, found), 1u);
  EXPECT_EQ(world.OverlapSphere({7.0f, -0.4f, 9.0f}, 0.5f, found), 0u);
}

TEST(PhysicsWorldTest, FrozenRotationHoldsWhileUnfrozenTumbles) {
  PhysicsWorld world;
  world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}));
  BodyId frozen = world.AddBody(Agent({-2.0f, 0.0f, 0.0f}, true));
  BodyId free = world.AddBody(Agent({2.0f, 0.0f, 0.0f}, false));
  for (int i = 0; i < 25; ++i) {
    // Both agents get the same torque in the same steps, so the freeze is the only difference
    // between them that matters here.
    world.AddTorque(frozen, {3.0f, 0.0f, 0.0f});
    world.AddTorque(free, {3.0f, 0.0f, 0.0f});
    world.Step();
  }
  EXPECT_LT(AngleFromIdentity(world.Rotation(frozen)), 1e-4f);
  EXPECT_GT(AngleFromIdentity(world.Rotation(free)), 0.5f);
  // A falling agent's torque of 300, every step: it tumbles, at a bounded rate.
  for (int i = 0; i < 25; ++i) {
    world.AddTorque(free, {300.0f, 0.0f, 0.0f});
    world.Step();
    EXPECT_LE(glm::length(world.AngularVelocity(free)), PhysicsWorld::kMaxAngularSpeed + 1e-3f);
  }
  // Without this lower bound, the check of the speed limit above would also pass for a body that
  // hardly turned.
  EXPECT_GT(glm::length(world.AngularVelocity(free)), 6.0f);

  // Unfreezing brings torque back; freezing again stops the spin.
  world.SetFreezeRotation(frozen, false);
  for (int i = 0; i < 25; ++i) {
    world.AddTorque(frozen, {3.0f, 0.0f, 0.0f});
    world.Step();
  }
  EXPECT_GT(AngleFromIdentity(world.Rotation(frozen)), 0.5f);
  world.SetFreezeRotation(free, true);
  const glm::quat held = world.Rotation(free);
  RunFor(world, 0.5f);
  // The body was stopped at whatever turn its spin had brought it to, so the angle is measured
  // from that turn: inverse(held) times the present one is what has been added since.
  EXPECT_LT(AngleFromIdentity(glm::inverse(held) * world.Rotation(free)), 1e-4f);
  EXPECT_EQ(world.AngularVelocity(free), glm::vec3(0.0f));
}

TEST(PhysicsWorldTest, VelocitiesAndMass) {
  PhysicsWorld world;
  world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}));
  BodyId agent = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  RunFor(world, 0.2f);
  world.SetVelocity(agent, {0.0f, 0.0f, 3.0f});
  world.Step();
  // Asks for more than 2 of the 3 units per second that were set, which leaves room for what
  // friction takes in one step.
  EXPECT_GT(world.Velocity(agent).z, 2.0f);
  world.SetVelocity(agent, glm::vec3(0.0f));
  world.SetAngularVelocity(agent, glm::vec3(0.0f));
  const float z = world.Position(agent).z;
  RunFor(world, 0.2f);
  EXPECT_NEAR(world.Position(agent).z, z, 1e-3f);

  world.SetMass(agent, 10.0f);
  EXPECT_FLOAT_EQ(world.Mass(agent), 10.0f);
  world.SetMass(agent, 0.0f);  // would turn it static in Bullet
  // The exact mass is left open. What counts is that the body stays dynamic, and the jump below
  // shows that it still moves.
  EXPECT_GT(world.Mass(agent), 0.0f);
  world.SetVelocity(agent, {0.0f, 5.0f, 0.0f});
  world.Step();
  // One step of 0.02 seconds at 5 units per second lifts it by about 0.1, so 0.05 cannot be
  // mistaken for contact jitter.
  EXPECT_GT(world.Position(agent).y, 0.05f);
}

TEST(PhysicsWorldTest, MovePositionWaitsForTheNextStep) {
  PhysicsWorld world;
  world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}));
  BodyId agent = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  RunFor(world, 0.5f);
  world.MovePosition(agent, {1.0f, 0.0f, 0.0f});
  world.MovePosition(agent, {0.0f, 0.0f, 1.0f});  // the last call wins
  EXPECT_NEAR(world.Position(agent).z, 0.0f, 1e-4f);
  EXPECT_FALSE(world.Raycast({0.0f, 0.3f, 2.0f}, {0.0f, 0.0f, -1.0f}, 0.5f).has_value());
  world.Step();
  // Only the second target shows. Had the two calls added up, x would be 1 as well.
  EXPECT_NEAR(world.Position(agent).z, 1.0f, 1e-3f);
  EXPECT_NEAR(world.Position(agent).x, 0.0f, 1e-3f);
  auto hit = world.Raycast({0.0f, 0.3f, 2.0f}, {0.0f, 0.0f, -1.0f}, 2.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, agent);
}

TEST(PhysicsWorldTest, KinematicBodyPushesAndStaticOneHolds) {
  PhysicsWorld world;
  world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}));
  BodyId agent = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  BodyDesc pusher = StaticBox({0.0f, 0.5f, -1.0f}, {2.0f, 1.0f, 0.2f});
  pusher.type = BodyType::Kinematic;
  BodyId wall = world.AddBody(pusher);
  RunFor(world, 3.0f);
  // The agent must be asleep here, since the loop below is also to show that a moving kinematic
  // body wakes what it runs into.
  ASSERT_TRUE(world.IsSleeping(agent));
  for (int i = 0; i < 50; ++i) {
    world.MovePosition(wall, world.Position(wall) + glm::vec3(0.0f, 0.0f, 0.04f));
    world.Step();
  }
  // The wall's front face goes from z = -0.9 to 1.1 in 50 moves of 0.04. An agent pushed ahead of
  // it would end near 1.25, so 0.8 leaves a good margin.
  EXPECT_GT(world.Position(agent).z, 0.8f);
}

TEST(PhysicsWorldTest, TriggerEnterOncePerEntry) {
  PhysicsWorld world;
  world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 7));
  BodyDesc volume = StaticBox({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10);
  volume.isTrigger = true;
  BodyId trigger = world.AddBody(volume);
  BodyId agent = world.AddBody(Agent({0.0f, 0.0f, -2.0f}));

  int entries = 0;
  auto walkTo = [&](float z, int steps) {
    // Read once, before the loop: the steps are even parts of the whole way, and a start read anew
    // each time would shift with the agent.
    const float from = world.Position(agent).z;
    for (int i = 1; i <= steps; ++i) {
      // Only z is replaced below. Taking x and y from the present position leaves the height to
      // gravity and the floor.
      glm::vec3 p = world.Position(agent);
      p.z = from + (z - from) * static_cast<float>(i) / static_cast<float>(steps);
      world.MovePosition(agent, p);
      world.Step();
      for (const TriggerEntry& e : world.triggerEntries()) {
        EXPECT_EQ(e.trigger, trigger);
        EXPECT_EQ(e.other, agent);
        ++entries;
      }
    }
  };
  walkTo(0.0f, 40);  // in, and stays a while
  // The trigger spans z from -0.5 to 0.5, so this walk stays inside it and must add no entry.
  walkTo(0.2f, 40);
  EXPECT_EQ(entries, 1);
  walkTo(-2.0f, 40);  // out
  EXPECT_EQ(entries, 1);
  walkTo(0.0f, 40);  // in again
  EXPECT_EQ(entries, 2);
  // Still inside and asleep: no new entry.
  RunFor(world, 3.0f);
  EXPECT_TRUE(world.IsSleeping(agent));
  // Switched off inside and on again: it entered anew.
  world.SetEnabled(agent, false);
  // A step has to run while the agent is off, so that the world sees it gone before it comes back.
  world.Step();
  world.SetEnabled(agent, true);
  world.Step();
  // Entries do not pile up from step to step: two were counted earlier in this test, yet the list
  // holds one.
  EXPECT_EQ(world.triggerEntries().size(), 1u);
  // The trigger is no obstacle, and casts see it.
  auto hit = world.Raycast({0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(hit.has_value());
  // The trigger's top at y = 1 is above both the agent's head at 0.6 and the floor, so it is what
  // a ray from above meets first.
  EXPECT_EQ(hit->body, trigger);
}

TEST(PhysicsWorldTest, MovingTriggerFindsSleepingBodies) {
  // The moving hole: a volume moved under agents that stand asleep.
  PhysicsWorld world;
  world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 7));
  std::vector<BodyId> agents;
  for (int i = 0; i < 3; ++i) agents.push_back(world.AddBody(Agent({i * 1.0f, 0.0f, 2.0f})));
  for (BodyType type : {BodyType::Static, BodyType::Kinematic}) {
    BodyDesc hole;
    hole.shape = ShapeDesc::Cylinder(0.4f, 0.2f);
    hole.type = type;
    hole.isTrigger = true;
    hole.position = {-2.0f, 0.0f, 2.0f};
    BodyId volume = world.AddBody(hole);
    RunFor(world, 3.0f);
    for (BodyId a : agents) ASSERT_TRUE(world.IsSleeping(a));
    std::vector<BodyId> entered;
    // 100 moves of 0.05 take the volume from x = -2 to x = 3, past the agents at 0, 1 and 2. With
    // radii of 0.4 and 0.15 it reaches each of them 0.55 before its centre, one after another.
    for (int i = 0; i < 100; ++i) {
      const glm::vec3 p = world.Position(volume) + glm::vec3(0.05f, 0.0f, 0.0f);
      if (type == BodyType::Static) {
        world.SetPose(volume, p, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      } else {
        world.MovePosition(volume, p);
      }
      world.Step();
      for (const TriggerEntry& e : world.triggerEntries()) {
        EXPECT_EQ(e.trigger, volume);
        entered.push_back(e.other);
      }
    }
    // One comparison covers three things: no sleeping agent is missed, none is reported twice, and
    // they come in the order in which the volume reaches them.
    EXPECT_EQ(entered, agents) << "type " << static_cast<int>(type);
    // The next type starts with a new volume, and this one would otherwise still be there to
    // report entries of its own.
    world.RemoveBody(volume);
  }
}

TEST(PhysicsWorldTest, DisabledBodyIsNotHitAndDoesNotCollide) {
  PhysicsWorld world;
  BodyId floor = world.AddBody(StaticBox({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}));
  world.SetEnabled(floor, false);
  BodyId agent = world.AddBody(Agent({0.0f, 1.0f, 0.0f}));
  std::vector<BodyId> found;
  // The mask of layer 0 leaves out the agent, which is on layer 6 and stands in this ray's way.
  // The two queries below avoid it by looking at z = 3 instead.
  EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, 1u << 0));
  EXPECT_FALSE(world.SphereCast({0.0f, 5.0f, 3.0f}, 0.2f, {0.0f, -1.0f, 0.0f}));
  EXPECT_EQ(world.OverlapSphere({0.0f, -0.5f, 3.0f}, 0.5f, found), 0u);
  RunFor(world, 1.0f);
  EXPECT_LT(world.Position(agent).y, -1.0f);

  world.SetEnabled(floor, true);
  EXPECT_TRUE(world.Raycast({0.0f, 5.0f, 3.0f}, {0.0f, -1.0f, 0.0f}).has_value());
  EXPECT_EQ(world.OverlapSphere({0.0f, -0.5f, 3.0f}, 0.5f, found), 1u);

  // A dynamic body switched off falls through the floor, unseen by queries;
  // one no longer simulated holds still.
  BodyId other = world.AddBody(Agent({2.0f, 0.0f, 0.0f}));
  RunFor(world, 0.5f);
  EXPECT_NEAR(world.Position(other).y, 0.0f, 0.02f);
  world.SetEnabled(other, false);
  EXPECT_FALSE(world.Raycast({2.0f, 0.3f, -2.0f}, {0.0f, 0.0f, 1.0f}, 4.0f).has_value());
  RunFor(world, 0.5f);
  const glm::vec3 p = world.Position(other);
  EXPECT_LT(p.y, -0.5f);
  // The ray is aimed at the place the body has fallen to, so a miss comes from its being switched
  // off and not from looking where it no longer is.
  EXPECT_FALSE(world.Raycast(p + glm::vec3(0.0f, 0.3f, -2.0f), {0.0f, 0.0f, 1.0f}, 4.0f));
  world.SetSimulated(other, false);
  RunFor(world, 0.5f);
  EXPECT_EQ(world.Position(other), p);
}

TEST(PhysicsWorldTest, LayerChangeIsSeenAtOnce) {
  PhysicsWorld world;
  BodyId agent = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  std::vector<BodyId> found;
  const std::uint32_t agents = 1u << 6;
  EXPECT_EQ(world.OverlapSphere({0.0f, 0.3f, 0.0f}, 0.2f, found, agents), 1u);
  world.SetLayer(agent, 8);  // falling
  EXPECT_EQ(world.OverlapSphere({0.0f, 0.3f, 0.0f}, 0.2f, found, agents), 0u);
  EXPECT_FALSE(world.Raycast({0.0f, 0.3f, -2.0f}, {0.0f, 0.0f, 1.0f}, 5.0f, agents));

  // Read through the owner's own field, as scene objects keep their layer.
  int layer = 8;
  // From here on the world reads the layer through this pointer, so the variable must stay alive
  // until the link is cut with nullptr at the end.
  world.SetLayerSource(agent, &layer);
  EXPECT_EQ(world.Layer(agent), 8);
  layer = 6;
  // A plain write to the variable is enough, and the world is not told of the change.
  EXPECT_EQ(world.Layer(agent), 6);
  auto hit = world.Raycast({0.0f, 0.3f, -2.0f}, {0.0f, 0.0f, 1.0f}, 5.0f, agents);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->layer, 6);
  layer = 40;  // out of range: on no layer a mask can name
  EXPECT_FALSE(world.Raycast({0.0f, 0.3f, -2.0f}, {0.0f, 0.0f, 1.0f}, 5.0f, agents));
  EXPECT_FALSE(
      world.Raycast({0.0f, 0.3f, -2.0f}, {0.0f, 0.0f, 1.0f}, 5.0f, PhysicsWorld::kAllLayers));
  world.SetLayerSource(agent, nullptr);
  // With the link gone, the layer given by SetLayer is back, not the 40 that the variable held
  // last.
  EXPECT_EQ(world.Layer(agent), 8);
}

TEST(PhysicsWorldTest, StaleIdsAreIgnored) {
  PhysicsWorld world;
  BodyId first = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  world.RemoveBody(first);
  BodyId second = world.AddBody(Agent({5.0f, 0.0f, 0.0f}));
  // The freed slot is used again, so the index alone cannot tell the two bodies apart. This makes
  // the calls below meaningful: each gets an old id whose slot now belongs to another body.
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(world.Contains(first));
  world.SetPose(first, {9.0f, 9.0f, 9.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  world.SetEnabled(first, false);
  world.RemoveBody(first);
  EXPECT_TRUE(world.Contains(second));
  EXPECT_EQ(world.Position(second), glm::vec3(5.0f, 0.0f, 0.0f));
  EXPECT_TRUE(world.IsEnabled(second));
  EXPECT_EQ(world.bodyCount(), 1u);
  // A default id and one whose index lies beyond the slots used here must be ignored in the same
  // way.
  world.RemoveBody(BodyId{});
  world.MovePosition(BodyId{77, 3}, glm::vec3(0.0f));
}

TEST(PhysicsWorldTest, TwoRunsAreIdentical) {
  auto run = [] {
    PhysicsWorld world;
    BuildFloorWithGap(world);
    std::vector<BodyId> agents;
    for (int i = 0; i < 20; ++i) {
      // Neighbours start about 0.11 apart with radii of 0.15, so they overlap and push one another
      // from the first step. Every second agent, at odd i, has its rotation frozen, which mixes
      // tumbling and upright bodies in the crowd.
      agents.push_back(world.AddBody(Agent({-1.0f + 0.1f * i, 0.0f, -2.0f - 0.05f * i}, i % 2)));
    }
    for (int s = 0; s < 150; ++s) {
      for (BodyId a : agents) {
        world.MovePosition(a, world.Position(a) + glm::vec3(0.0f, 0.0f, 0.03f));
      }
      world.Step();
    }
    std::vector<glm::vec3> out;
    for (BodyId a : agents) out.push_back(world.Position(a));
    return out;
  };
  // Compared without a tolerance, as each run has its own world and the same input. Anything that
  // varied between runs, such as an order of contacts taken from memory addresses, could show up
  // in these positions.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace pitfolk

// The step refreshes only the bounds that can have changed, works a capsule's out itself and
// keeps damping factors: the numbers are Bullet's own to the bit, and a still body that is
// placed is met where it is.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/cast_grid.h"
#include "platform/physics/change_map.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/touch_islands.h"
#include "world_bodies.h"

namespace pitfolk {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}

TEST(FieldWorld, CapsuleBoundsAreBulletsToTheBit) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> size(0.01f, 3.0f);
  std::uniform_real_distribution<float> far(-500.0f, 500.0f);
  for (int i = 0; i < 20000; ++i) {
    const float radius = size(random);
    const float height = size(random);
    btCapsuleShape upY(radius, height);
    btCapsuleShapeX upX(radius, height);
    btCapsuleShapeZ upZ(radius, height);
    btQuaternion turn(unit(random), unit(random), unit(random), unit(random));
    if (turn.length2() < 1e-6f) turn = btQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    turn.normalize();
    // Upright and quarter turns give exact zeros and ones in the basis, a walker's usual case.
    btTransform t(i % 4 == 0 ? btQuaternion(0.0f, 0.0f, 0.0f, 1.0f) : turn,
                  btVector3(far(random), unit(random) * 3.0f, far(random)));
    if (i % 8 == 1) t.getBasis().setEulerZYX(0.0f, 1.5707964f * static_cast<float>(i % 3), 0.0f);
    for (const btCapsuleShape* capsule :
         {static_cast<const btCapsuleShape*>(&upY), static_cast<const btCapsuleShape*>(&upX),
          static_cast<const btCapsuleShape*>(&upZ)}) {
      btVector3 lo, hi, bulletLo, bulletHi;
      CapsuleBounds(*capsule, t, lo, hi);
      capsule->getAabb(t, bulletLo, bulletHi);
      ASSERT_TRUE(SameBits(lo, bulletLo) && SameBits(hi, bulletHi))
          << "case " << i << " axis " << capsule->getUpAxis();
    }
  }
}

// Bodies of three dampings, side by side, falling and spinning in two worlds: ours keeps each
// damping's factor between bodies and steps, and the velocities stay Bullet's to the bit.
TEST(FieldWorld, DampedVelocitiesAreBulletsToTheBit) {
  struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btSphereShape ball{0.25f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    explicit World(bool field) {
      if (field) {
        world = std::make_unique<FieldDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
      } else {
        world =
            std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
      }
      const float dampings[3] = {0.3f, 0.0f, 0.9f};
      for (int i = 0; i < 9; ++i) {
        btVector3 inertia;
        ball.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ball, inertia);
        // Runs of one linear damping, the last body's the first's, and angular ones that change
        // from body to body.
        info.m_linearDamping = dampings[((i + 1) / 3) % 3];
        info.m_angularDamping = dampings[i % 3];
        info.m_startWorldTransform.setOrigin(btVector3(3.0f * static_cast<float>(i), 0.0f, 0.0f));
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(btVector3(1.0f, 2.0f + static_cast<float>(i), -0.5f));
        body->setAngularVelocity(btVector3(0.1f * static_cast<float>(i), 0.0f, 0.7f));
        body->setActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(body.get());
        bodies.push_back(std::move(body));
      }
    }
    ~World() {
      for (auto& body : bodies) world->removeRigidBody(body.get());
    }
  };
  World bullet(false);
  World field(true);
  for (int step = 0; step < 60; ++step) {
    // A step of another length in between: the kept factors are for the old one.
    const float dt = step == 30 ? 1.0f / 30.0f : 1.0f / 60.0f;
    bullet.world->stepSimulation(dt, 1, dt);
    field.world->stepSimulation(dt, 1, dt);
    for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
      ASSERT_TRUE(
          SameBits(field.bodies[i]->getLinearVelocity(), bullet.bodies[i]->getLinearVelocity()) &&
          SameBits(field.bodies[i]->getAngularVelocity(), bullet.bodies[i]->getAngularVelocity()))
          << "step " << step << " body " << i;
    }
  }
}

// A body's move marks the cells it left and the cells it reached, each once, and a move within
// its cells marks them again: kept casts there and only there stop holding.
TEST(FieldWorld, ChangeMapMoveMarksBothPlacesOnce) {
  ChangeMap map;
  const auto cells = [](float x0, float x1) {
    return ChangeMap::RangeOf(btVector3(x0, 0.0f, 0.1f), btVector3(x1, 1.0f, 0.4f));
  };
  const ChangeMap::Range left = cells(0.1f, 0.4f);
  const ChangeMap::Range right = cells(3.1f, 3.4f);
  const ChangeMap::Range outside = cells(100.0f, 101.0f);
  ASSERT_FALSE(left.empty());
  ASSERT_TRUE(outside.empty());
  ASSERT_FALSE(left == right);
  const auto clean = [&](float x, std::uint64_t since) {
    return map.CleanSince({x, 0.0f, 0.2f}, {x + 0.1f, 1.0f, 0.3f}, since);
  };
  std::uint64_t since = map.stamp();
  map.Move(left, right);
  EXPECT_FALSE(clean(0.2f, since));
  EXPECT_FALSE(clean(3.2f, since));
  EXPECT_TRUE(clean(1.7f, since));
  since = map.stamp();
  map.Move(right, right);
  EXPECT_TRUE(clean(0.2f, since));
  EXPECT_FALSE(clean(3.2f, since));
  since = map.stamp();
  map.Move(right, outside);
  EXPECT_FALSE(clean(3.2f, since));
  since = map.stamp();
  map.Move(outside, outside);
  EXPECT_EQ(map.stamp(), since);
  EXPECT_TRUE(clean(3.2f, since));
}

// Cells are clamped to the grid: what lies beyond an edge, out to infinity, sits in the edge
// cells, and a point that is no number reads the first cell.
TEST(FieldWorld, QueryGridClampsToItsEdges) {
  CastGrid grid;
  const float inf = std::numeric_limits<float>::infinity();
  grid.Place(0, btVector3(-1000.0f, 0.0f, -1000.0f), btVector3(-999.0f, 1.0f, -999.0f));
  grid.Place(1, btVector3(500.0f, 0.0f, 3.0f), btVector3(inf, 1.0f, 3.2f));
  grid.Place(2, btVector3(0.1f, 0.0f, 0.1f), btVector3(0.2f, 1.0f, 0.2f));
  const auto near = [&](glm::vec3 lo, glm::vec3 hi) {
    std::vector<std::uint32_t> found;
    grid.ForEachNear(lo, hi, [&](std::uint32_t body) { found.push_back(body); });
    return found;
  };
  const auto at = [&](float x, float z) {
    std::vector<std::uint32_t> found;
    grid.ForEachAt(x, z, [&](std::uint32_t body) { found.push_back(body); });
    return found;
  };
  EXPECT_EQ(near({-60.0f, 0.0f, -60.0f}, {-50.0f, 1.0f, -50.0f}), std::vector<std::uint32_t>{0});
  EXPECT_EQ(near({60.0f, 0.0f, 3.0f}, {61.0f, 1.0f, 3.1f}), std::vector<std::uint32_t>{1});
  EXPECT_EQ(at(-inf, -inf), std::vector<std::uint32_t>{0});
  EXPECT_EQ(at(std::nanf(""), std::nanf("")), std::vector<std::uint32_t>{0});
  EXPECT_EQ(at(0.15f, 0.15f), std::vector<std::uint32_t>{2});
  EXPECT_TRUE(at(0.15f, 3.1f).empty());
}

// Top at center.y + 0.25.
BodyDesc Slab(glm::vec3 center, BodyType type) {
  return testing::BoxBody(center, {2.0f, 0.5f, 2.0f}, type);
}

BodyDesc Ball(glm::vec3 at) {
  return testing::BallBody(at, 0.25f, BodyType::Dynamic);
}

void Steps(PhysicsWorld& world, int n) {
  testing::StepWorld(world, n);
}

// A slab that stood still for a while is placed elsewhere (set for a static one, moved for a
// kinematic one) and a ball dropped over its new place lands on it; the old place holds nothing.
TEST(FieldWorld, PlacedStillSlabIsMetWhereItWasPut) {
  for (const BodyType type : {BodyType::Static, BodyType::Kinematic}) {
    PhysicsWorld world;
    const BodyId slab = world.AddBody(Slab({0.0f, 0.0f, 0.0f}, type));
    Steps(world, 30);
    const glm::vec3 there(6.0f, 1.0f, -3.0f);
    if (type == BodyType::Static) {
      world.SetPose(slab, there, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
      world.MovePosition(slab, there);
    }
    Steps(world, 2);
    const BodyId caught = world.AddBody(Ball(there + glm::vec3(0.0f, 1.5f, 0.0f)));
    const BodyId missed = world.AddBody(Ball({0.0f, 1.5f, 0.0f}));
    Steps(world, 120);
    const char* name = type == BodyType::Static ? "static" : "kinematic";
    EXPECT_NEAR(world.Position(caught).y, there.y + 0.5f, 0.05f) << name;
    EXPECT_LT(world.Position(missed).y, -1.0f) << name;
  }
}

// A body placed again with the turn it had keeps its worked-out centre only while its shape
// stays: a new shape's centre, turned, is where the body is found.
TEST(FieldWorld, PlacedAgainWithTheSameTurnFollowsANewShapesCentre) {
  PhysicsWorld world;
  BodyDesc d;
  d.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.0f});
  const BodyId box = world.AddBody(d);
  // A quarter turn about x takes the centre's +y to +z.
  const glm::quat turn = glm::angleAxis(1.5707964f, glm::vec3(1.0f, 0.0f, 0.0f));
  world.SetPose(box, {0.0f, 0.0f, 0.0f}, turn);
  EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f).has_value());
  const auto down = world.Raycast({0.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(down.has_value());
  EXPECT_NEAR(down->point.y, 0.25f, 1e-4f);
  world.SetShape(box, ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {0.0f, 2.0f, 0.0f}), glm::vec3(1.0f));
  world.SetPose(box, {0.0f, 0.0f, 0.0f}, turn);
  EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 10.0f).has_value());
  EXPECT_TRUE(world.Raycast({0.0f, 5.0f, 2.0f}, {0.0f, -1.0f, 0.0f}, 10.0f).has_value());
}

}  // namespace
}  // namespace pitfolk

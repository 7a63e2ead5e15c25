// Islands join two bodies only when a contact point of theirs touches (at or below zero
// distance); bounds that merely overlap, or a point still a little apart, keep them apart so a
// standing crowd can sleep beside a walker.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/touch_islands.h"

namespace pitfolk {
namespace {

// Two balls side by side in a world with TouchIslands, and one hand-made manifold between them.
struct TwoBalls {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  FieldDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape ball{0.25f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  TwoBalls() {
    for (int i = 0; i < 2; ++i) {
      btVector3 inertia;
      ball.calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ball, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(0.5f * static_cast<float>(i), 0.0f, 0.0f));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
  }
  ~TwoBalls() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
  TwoBalls(const TwoBalls&) = delete;
  TwoBalls& operator=(const TwoBalls&) = delete;

  // One island after the manager looked at a manifold with points at these distances.
  bool JoinedWith(const std::vector<float>& distances) {
    btPersistentManifold* manifold = dispatcher.getNewManifold(bodies[0].get(), bodies[1].get());
    for (float d : distances) {
      btManifoldPoint point(btVector3(0.25f, 0.0f, 0.0f), btVector3(-0.25f, 0.0f, 0.0f),
                            btVector3(-1.0f, 0.0f, 0.0f), d);
      manifold->addManifoldPoint(point);
    }
    btSimulationIslandManager& islands = *world.getSimulationIslandManager();
    islands.updateActivationState(&world, &dispatcher);
    btUnionFind& groups = islands.getUnionFind();
    const bool joined =
        groups.find(bodies[0]->getIslandTag()) == groups.find(bodies[1]->getIslandTag());
    dispatcher.releaseManifold(manifold);
    return joined;
  }
};

TEST(TouchIslands, JoinOnlyBodiesWhosePointsTouch) {
  struct Case {
    const char* what;
    std::vector<float> distances;
    bool joined;
  };
  const Case cases[] = {
      {"pressed well in", {-0.02f}, true},
      {"just pressed in", {-0.005f}, true},
      {"exactly touching", {0.0f}, true},
      {"a hair apart", {0.005f}, false},
      {"apart within the breaking threshold", {0.015f}, false},
      {"no points, bounds overlapping", {}, false},
      {"one of several points touching", {0.01f, 0.0f, 0.02f}, true},
  };
  for (const Case& c : cases) {
    TwoBalls world;
    EXPECT_EQ(world.JoinedWith(c.distances), c.joined) << c.what;
  }
}

}  // namespace
}  // namespace pitfolk

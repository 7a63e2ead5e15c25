// The dispatcher's own pair pass tests the same pairs as Bullet's, in the same order, with the
// same results: two worlds, one with each dispatcher, step a pile of capsules, balls and boxes
// (one asleep, one pair told not to collide) and stay the same to the bit; a pass of time of
// impact queries over their pairs finds the same time.
#include "platform/physics/field_dispatcher.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/capsule_box_collision.h"

namespace pitfolk {
namespace {

bool SameBits(const btTransform& a, const btTransform& b) {
  for (int r = 0; r < 3; ++r) {
    if (std::memcmp(&a.getBasis()[r][0], &b.getBasis()[r][0], 3 * sizeof(btScalar)) != 0) {
      return false;
    }
  }
  return std::memcmp(&a.getOrigin()[0], &b.getOrigin()[0], 3 * sizeof(btScalar)) == 0;
}

struct World {
  explicit World(bool field) {
    dispatcher = field ? std::make_unique<FieldDispatcher>(&config)
                       : std::make_unique<btCollisionDispatcher>(&config);
    boxCapsule.m_swapped = true;
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                            &capsuleBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                            &boxCapsule);
    world =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    Add(0.0f, &ground, btVector3(0.0f, -0.5f, 0.0f), btQuaternion::getIdentity());
    // A turned slab to land on, capsules standing, lying and leaning, balls between them.
    Add(0.0f, &slab, btVector3(3.0f, 0.3f, 0.0f), btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 0.5f));
    for (int i = 0; i < 12; ++i) {
      const float x = -3.0f + 0.45f * static_cast<float>(i);
      const btQuaternion lean(btVector3(1.0f, 0.0f, 0.3f).normalized(), 0.4f * (i % 4));
      Add(1.0f, &capsule, btVector3(x, 0.6f + 0.1f * (i % 3), 0.2f * (i % 2)), lean);
      Add(1.0f, &ball, btVector3(x + 0.2f, 1.5f + 0.3f * (i % 2), -0.3f), lean);
    }
    // A capsule asleep on the ground until something touches it.
    Add(1.0f, &capsule, btVector3(-5.0f, 0.3f, 0.0f), btQuaternion::getIdentity());
    bodies.back()->setActivationState(ISLAND_SLEEPING);
    // Two that pass through each other.
    bodies[2]->setIgnoreCollisionCheck(bodies[3].get(), true);
  }

  void Add(float mass, btCollisionShape* shape, const btVector3& at, const btQuaternion& turn) {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(turn, at);
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    world->addRigidBody(body.get());
    bodies.push_back(std::move(body));
  }

  ~World() {
    for (auto& body : bodies) world->removeRigidBody(body.get());
  }

  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  CapsuleBoxCollision::CreateFunc capsuleBox;
  CapsuleBoxCollision::CreateFunc boxCapsule;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape ground{btVector3(20.0f, 0.5f, 20.0f)};
  btBoxShape slab{btVector3(1.0f, 0.3f, 1.0f)};
  btCapsuleShape capsule{0.15f, 0.3f};
  btSphereShape ball{0.2f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  float timeOfImpact = 1.0f;
};

TEST(FieldDispatcherTest, StepsAsBulletsDispatcherDoes) {
  World bullet(false);
  World field(true);
  for (int step = 0; step < 240; ++step) {
    if (step == 60) {
      // A capsule is sent into the sleeper; a fast ball asks for swept motion.
      for (World* w : {&bullet, &field}) {
        w->bodies[2]->activate(true);
        w->bodies[2]->setLinearVelocity(btVector3(-8.0f, 0.0f, 0.0f));
        w->bodies[5]->activate(true);
        w->bodies[5]->setCcdMotionThreshold(0.01f);
        w->bodies[5]->setCcdSweptSphereRadius(0.1f);
        w->bodies[5]->setLinearVelocity(btVector3(0.0f, -20.0f, 0.0f));
      }
    }
    bullet.world->stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    field.world->stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    ASSERT_EQ(field.dispatcher->getNumManifolds(), bullet.dispatcher->getNumManifolds())
        << "step " << step;
    // A pair left alone keeps its points as they were, not one step older.
    for (int m = 0; m < bullet.dispatcher->getNumManifolds(); ++m) {
      const btPersistentManifold* ours = field.dispatcher->getManifoldByIndexInternal(m);
      const btPersistentManifold* stock = bullet.dispatcher->getManifoldByIndexInternal(m);
      ASSERT_EQ(ours->getNumContacts(), stock->getNumContacts()) << "step " << step;
      for (int p = 0; p < stock->getNumContacts(); ++p) {
        ASSERT_EQ(ours->getContactPoint(p).getLifeTime(), stock->getContactPoint(p).getLifeTime())
            << "step " << step << " manifold " << m;
      }
    }
    for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
      ASSERT_TRUE(
          SameBits(field.bodies[i]->getWorldTransform(), bullet.bodies[i]->getWorldTransform()))
          << "step " << step << " body " << i;
      ASSERT_EQ(field.bodies[i]->getActivationState(), bullet.bodies[i]->getActivationState())
          << "step " << step << " body " << i;
    }
  }
  for (World* w : {&bullet, &field}) {
    // Every body as if it were about to move down and aside a good way.
    for (auto& body : w->bodies) {
      if (body->isStaticObject()) continue;
      body->setCcdMotionThreshold(0.001f);
      body->setCcdSweptSphereRadius(0.05f);
      btTransform to = body->getWorldTransform();
      to.getOrigin() += btVector3(0.3f, -0.5f, 0.2f);
      body->setInterpolationWorldTransform(to);
    }
    btDispatcherInfo info = w->world->getDispatchInfo();
    info.m_dispatchFunc = btDispatcherInfo::DISPATCH_CONTINUOUS;
    info.m_timeOfImpact = 1.0f;
    w->dispatcher->dispatchAllCollisionPairs(w->broadphase.getOverlappingPairCache(), info,
                                             w->dispatcher.get());
    w->timeOfImpact = info.m_timeOfImpact;
  }
  EXPECT_EQ(std::memcmp(&field.timeOfImpact, &bullet.timeOfImpact, sizeof(float)), 0);
  EXPECT_LT(bullet.timeOfImpact, 1.0f);
  // The scene did what it is for: contacts formed and the sleeper was woken.
  EXPECT_GT(bullet.dispatcher->getNumManifolds(), 10);
  EXPECT_NE(bullet.bodies.back()->getWorldTransform().getOrigin().x(), -5.0f);
}

}  // namespace
}  // namespace pitfolk

#pragma once
// Bullet groups bodies into islands that sleep and wake together. Its own rule joins any two
// whose bounds overlap, so a crowd standing shoulder to shoulder is one island that a single
// walker keeps awake. Here only bodies that touch (a contact at or below zero distance) are
// joined: a body pushed into a sleeping one touches it and wakes it in the same step
// (private to platform/physics).
#include <limits>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace pitfolk {

class TouchIslands final : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

// Places a dynamic body whose basis stays as it is.
void MoveWithoutTurning(btRigidBody& body, const btTransform& to);

// A capsule's bounds at t, bit for bit what its own getAabb gives, without the call.
inline void CapsuleBounds(const btCapsuleShape& capsule, const btTransform& t, btVector3& lo,
                          btVector3& hi) {
  const btScalar radius = capsule.getRadius();
  btVector3 half(radius, radius, radius);
  half[capsule.getUpAxis()] = radius + capsule.getHalfHeight();
  const btMatrix3x3 turned = t.getBasis().absolute();
  const btVector3 extent = half.dot3(turned[0], turned[1], turned[2]);
  lo = t.getOrigin() - extent;
  hi = t.getOrigin() + extent;
}

// The dynamics world with TouchIslands in place of Bullet's own island manager, and no
// motion predicted for sleeping bodies, which hold still. Work whose answer is known is skipped:
// the spin correction of a body that does not spin, the motion sweeps when no body asked
// for continuous collision, and the bounds of still bodies that were not placed. With Bullet's
// own phases instead a full field's frame costs about a sixth more and a standing crowd's step
// twice as much, which would put 150 walkers past their share of the frame.
class FieldDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  FieldDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config);

  // A static or kinematic body was placed or added: the next step refreshes its bounds. Kept in
  // the body's second user index, which nothing else uses.
  static void BoundsDue(btCollisionObject& object) { object.setUserIndex2(kBoundsDue); }
  // Bullet's own refreshes the bounds of every awake body each step, still ones too, and asks a
  // capsule for them through a call, twice (where it is and where it is going). Here a still
  // body is refreshed only when due, and a capsule's bounds are worked out in place by the same
  // operations, so the broadphase gets the very same numbers.
  void updateAabbs() override;
  // Bullet's updateSingleAabb, a dynamic capsule's worked out in place.
  void RefreshBounds(btCollisionObject& object);

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  // A body that does not spin is only moved: Bullet's own step turns it by a zero turn, through
  // a quaternion and back, which leaves its turn a little off each time and costs the most.
  void integrateTransforms(btScalar timeStep) override;

 private:
  // Some body asks for continuous collision: Bullet's own sweeps are needed then.
  [[nodiscard]] bool AnyContinuous() const;
  static bool Spins(const btRigidBody& body);
  static btTransform Moved(const btRigidBody& body, btScalar timeStep);
  // Bullet's applyDamping, with the per-step factors worked out once for each damping rather
  // than by two powers per body and step (our bodies never ask for Bullet's additional damping).
  void Damp(btRigidBody& body, btScalar timeStep);
  btScalar DampingFactor(btScalar damping, btScalar timeStep, int which);

  static constexpr int kBoundsDue = 1;

  // The last factor worked out for linear [0] and angular [1] damping, and what it was for (no
  // number at first, which equals none).
  btScalar dampingOf_[2] = {std::numeric_limits<btScalar>::quiet_NaN(),
                            std::numeric_limits<btScalar>::quiet_NaN()};
  btScalar dampingStep_[2] = {0.0f, 0.0f};
  btScalar dampingFactor_[2] = {1.0f, 1.0f};
};

}  // namespace pitfolk

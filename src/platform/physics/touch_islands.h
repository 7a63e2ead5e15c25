#pragma once
// Bullet groups bodies into islands that sleep and wake together. Its own rule joins any two
// whose bounds overlap, so a crowd standing shoulder to shoulder is one island that a single
// walker keeps awake. Here only bodies that touch (a contact at or below zero distance) are
// joined: a body pushed into a sleeping one touches it and wakes it in the same step
// (private to platform/physics).
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace pitfolk {

class TouchIslands final : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

// Places a dynamic body whose basis stays as it is.
void MoveWithoutTurning(btRigidBody& body, const btTransform& to);

// The dynamics world with TouchIslands in place of Bullet's own island manager, and no
// motion predicted for sleeping bodies, which hold still. Work whose answer is known is skipped:
// the spin correction of a body that does not spin, and the motion sweeps when no body asked
// for continuous collision.
class FieldDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  FieldDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config);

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
};

}  // namespace pitfolk

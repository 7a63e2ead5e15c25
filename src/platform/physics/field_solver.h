#pragma once
// Bullet's contact solver with its rows solved here, in one pass per iteration and four lanes at
// a time: Bullet's own build solves each row through two calls and one float at a time, the most
// costly part of a crowded step. Each row takes the same operations in the same order as
// Bullet's, so the answers are the same to the bit. Features the field never uses (joints,
// shuffled or interleaved rows, rolling friction) are left to Bullet (private to
// platform/physics).
#include <btBulletDynamicsCommon.h>

namespace pitfolk {

class FieldSolver final : public btSequentialImpulseConstraintSolver {
 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds,
                                btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info,
                                btIDebugDraw* debugDrawer) override;
  void solveGroupCacheFriendlySplitImpulseIterations(
      btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
      btIDebugDraw* debugDrawer) override;

 private:
  // Only contact and friction rows, solved contacts first: the case done here.
  [[nodiscard]] bool OnlyContacts(int numConstraints, const btContactSolverInfo& info) const;
};

}  // namespace pitfolk

#pragma once
// Bullet's contact solver with its contact rows set up and its iterations done here: Bullet's
// own build solves each row through two calls, one float at a time, over wide rows and bodies,
// the most costly part of a crowded step, and sets each contact point up through several calls.
// Here the rows are first copied into short rows of our own, each knowing which of its bodies never
// moves (the ground) and which cannot spin (the field's agents), so the part whose answer is known
// is not worked out again every iteration. Each row still takes Bullet's operations in Bullet's
// order, so the answers are the same to the bit. Features the field never uses (joints, shuffled or
// interleaved rows, rolling friction, anisotropic friction, points with their own softness, cached
// friction directions) are left to Bullet (private to platform/physics).
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace pitfolk {

class FieldSolver : public btSequentialImpulseConstraintSolver {
 public:
  FieldSolver();
  ~FieldSolver() override;
  FieldSolver(const FieldSolver&) = delete;
  FieldSolver& operator=(const FieldSolver&) = delete;

  // How a row sees one of its bodies.
  enum class Side : std::uint8_t {
    Fixed,  // never moved by the solve (static): its speed along the row is known
    Slide,  // cannot spin: only its linear speed changes
    Full,
  };
  struct Motion;
  struct Factors;
  struct Row;

 protected:
  void convertBodies(btCollisionObject** bodies, int numBodies,
                     const btContactSolverInfo& info) override;
  void convertContacts(btPersistentManifold** manifolds, int numManifolds,
                       const btContactSolverInfo& info) override;
  btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info,
                                             btIDebugDraw* debugDrawer) override;

 private:
  // Contact rows: Bullet's sums in Bullet's order.
  [[nodiscard]] static bool PlainManifold(const btPersistentManifold& manifold);
  int SolverBodyOf(btCollisionObject& object, float step);
  void ConvertManifold(btPersistentManifold& manifold, const btContactSolverInfo& info);
  void SetupContactRow(btSolverConstraint& row, int idA, int idB, btManifoldPoint& point,
                       const btContactSolverInfo& info, const btVector3& relA,
                       const btVector3& relB);
  // A friction row appended, with what both builds fill in alike.
  btSolverConstraint& NewFrictionRow(int idA, int idB, int contact, const btManifoldPoint& point);
  void AddFrictionRow(const btVector3& axis, int idA, int idB, int contact,
                      const btManifoldPoint& point, const btVector3& relA, const btVector3& relB,
                      float relaxation);

  // Only contact and friction rows, solved contacts first: the case done here.
  [[nodiscard]] bool OnlyContacts(int numConstraints, const btContactSolverInfo& info) const;
  void Gather();
  void GatherRow(const btSolverConstraint& source, Row& row) const;
  void Scatter();
  float SolvePushes();
  float SolveVelocities();

  std::vector<Side> sides_;       // by solver body
  std::vector<Motion> speeds_;    // by solver body: its change of velocity so far
  std::vector<Motion> pushes_;    // by solver body: its push out of the others so far
  std::vector<Factors> factors_;  // by solver body
  std::vector<Row> contacts_;     // Bullet's contact rows, in the order it solves them
  std::vector<Row> frictions_;    // Bullet's friction rows, in the order it solves them
  std::vector<int> where_;        // by Bullet's contact row: its place in contacts_
};

}  // namespace pitfolk

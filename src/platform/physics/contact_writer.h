#pragma once
// A pair's contact points written straight into its manifold: the same points, in the same
// slots, with the same values as Bullet's own result would write, without building a whole
// point, copying it in and refreshing through calls for every contact of every step
// (private to platform/physics).
#include <btBulletDynamicsCommon.h>

namespace pitfolk {

class ContactWriter {
 public:
  // False when Bullet's own path has to run: a result of another kind, a contact hook or
  // material combiner set, or a body asking for friction anchors or its own stiffness.
  [[nodiscard]] static bool Applies(const btManifoldResult& result);

  // The result's manifold must be set; threshold is its breaking threshold when the caller has it.
  explicit ContactWriter(btManifoldResult& result);
  ContactWriter(btManifoldResult& result, float threshold);

  // As btManifoldResult::addContactPoint.
  void Add(const btVector3& normalOnB, const btVector3& pointOnB, float depth);
  // As btManifoldResult::refreshContactPoints.
  void Refresh();

 private:
  btPersistentManifold& manifold_;
  // The transforms of the manifold's first and second body.
  const btTransform* transA_;
  const btTransform* transB_;
  // The result's bodies, in its order (the combined friction takes them so).
  const btCollisionObject* body0_;
  const btCollisionObject* body1_;
  float threshold_;
  bool swapped_;
  int part0_;
  int part1_;
  int index0_;
  int index1_;
};

}  // namespace pitfolk

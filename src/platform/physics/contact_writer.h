#pragma once
// A pair's contact points written straight into its manifold: the same points, in the same
// slots, with the same values as Bullet's own result would write, without building a whole
// point, copying it in and refreshing through calls for every contact of every step
// (private to platform/physics).
#include <btBulletDynamicsCommon.h>

namespace pitfolk {

class ContactWriter {
 public:
  // False when Bullet's own path has to run: a result of another kind (Bullet's own and the
  // one below are taken), a contact hook or material combiner set, or a body asking for
  // friction anchors or its own stiffness.
  [[nodiscard]] static bool Applies(const btManifoldResult& result);

  // The result's manifold must be set; threshold is its breaking threshold when the caller has it.
  explicit ContactWriter(btManifoldResult& result);
  ContactWriter(btManifoldResult& result, float threshold);

  // As btManifoldResult::addContactPoint; inlined into each of its few callers, a test's
  // loop and the dispatcher's result.
  [[gnu::always_inline]] void Add(const btVector3& normalOnB, const btVector3& pointOnB,
                                  float depth);
  // As btManifoldResult::refreshContactPoints.
  void Refresh();

 private:
  static float ClampFriction(float friction) {
    constexpr float kMax = 10.0f;
    if (friction < -kMax) friction = -kMax;
    if (friction > kMax) friction = kMax;
    return friction;
  }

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

inline void ContactWriter::Add(const btVector3& normalOnB, const btVector3& pointOnB, float depth) {
  if (depth > threshold_) return;
  const int count = manifold_.getNumContacts();
  const btVector3 pointA = pointOnB + normalOnB * depth;
  const btVector3 localA = transA_->invXform(pointA);
  const btVector3 localB = transB_->invXform(pointOnB);

  // A kept point near enough on A is taken over by the new one.
  float nearest = threshold_ * threshold_;
  int slot = -1;
  for (int i = 0; i < count; ++i) {
    const btVector3 diff = manifold_.getContactPoint(i).m_localPointA - localA;
    const float squared = diff.dot(diff);
    if (squared < nearest) {
      nearest = squared;
      slot = i;
    }
  }

  const float friction = ClampFriction(body0_->getFriction() * body1_->getFriction());
  const float restitution = body0_->getRestitution() * body1_->getRestitution();
  const float rolling = ClampFriction(body0_->getRollingFriction() * body1_->getFriction() +
                                      body1_->getRollingFriction() * body0_->getFriction());
  const float spinning = ClampFriction(body0_->getSpinningFriction() * body1_->getFriction() +
                                       body1_->getSpinningFriction() * body0_->getFriction());
  btVector3 dir1(0.0f, 0.0f, 0.0f);
  btVector3 dir2(0.0f, 0.0f, 0.0f);
  btPlaneSpace1(normalOnB, dir1, dir2);

  if (slot >= 0) {
    // Taken over in place; what the solver learnt of the point stays (impulses, age, the
    // previous right-hand side).
    btManifoldPoint& point = manifold_.getContactPoint(slot);
    point.m_localPointA = localA;
    point.m_localPointB = localB;
    point.m_positionWorldOnB = pointOnB;
    point.m_positionWorldOnA = pointA;
    point.m_normalWorldOnB = normalOnB;
    point.m_distance1 = depth;
    point.m_combinedFriction = friction;
    point.m_combinedRollingFriction = rolling;
    point.m_combinedSpinningFriction = spinning;
    point.m_combinedRestitution = restitution;
    point.m_partId0 = part0_;
    point.m_partId1 = part1_;
    point.m_index0 = index0_;
    point.m_index1 = index1_;
    point.m_contactPointFlags = 0;
    point.m_contactMotion1 = 0.0f;
    point.m_contactMotion2 = 0.0f;
    point.m_contactCFM = 0.0f;
    point.m_contactERP = 0.0f;
    point.m_frictionCFM = 0.0f;
    point.m_lateralFrictionDir1 = dir1;
    point.m_lateralFrictionDir2 = dir2;
  } else {
    btManifoldPoint point(localA, localB, normalOnB, depth);
    point.m_positionWorldOnA = pointA;
    point.m_positionWorldOnB = pointOnB;
    point.m_combinedFriction = friction;
    point.m_combinedRestitution = restitution;
    point.m_combinedRollingFriction = rolling;
    point.m_combinedSpinningFriction = spinning;
    point.m_lateralFrictionDir1 = dir1;
    point.m_lateralFrictionDir2 = dir2;
    point.m_partId0 = part0_;
    point.m_partId1 = part1_;
    point.m_index0 = index0_;
    point.m_index1 = index1_;
    manifold_.addManifoldPoint(point);
  }
  if (gContactStartedCallback != nullptr && count == 0) {
    btPersistentManifold* manifold = &manifold_;
    gContactStartedCallback(manifold);
  }
}

// The dispatcher's result for every pair: a point any algorithm adds goes through the writer
// whenever the writer applies, through Bullet's own result otherwise.
class FieldManifoldResult final : public btManifoldResult {
 public:
  using btManifoldResult::btManifoldResult;
  void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB,
                       btScalar depth) override;
};

}  // namespace pitfolk

#include "platform/physics/contact_writer.h"

#include <typeinfo>

namespace pitfolk {

namespace {

// The result's shape identifiers are protected; a pointer to them through a subclass reads
// them from any result.
struct ResultIds final : btManifoldResult {
  static int Part0(const btManifoldResult& r) { return r.*(&ResultIds::m_partId0); }
  static int Part1(const btManifoldResult& r) { return r.*(&ResultIds::m_partId1); }
  static int Index0(const btManifoldResult& r) { return r.*(&ResultIds::m_index0); }
  static int Index1(const btManifoldResult& r) { return r.*(&ResultIds::m_index1); }
};

constexpr float kMaxFriction = 10.0f;

float ClampFriction(float friction) {
  if (friction < -kMaxFriction) friction = -kMaxFriction;
  if (friction > kMaxFriction) friction = kMaxFriction;
  return friction;
}

}  // namespace

bool ContactWriter::Applies(const btManifoldResult& result) {
  if (typeid(result) != typeid(btManifoldResult)) return false;
  if (gContactAddedCallback != nullptr || gContactProcessedCallback != nullptr) return false;
  if (gCalculateCombinedFrictionCallback != &btManifoldResult::calculateCombinedFriction ||
      gCalculateCombinedRestitutionCallback != &btManifoldResult::calculateCombinedRestitution ||
      gCalculateCombinedRollingFrictionCallback !=
          &btManifoldResult::calculateCombinedRollingFriction ||
      gCalculateCombinedSpinningFrictionCallback !=
          &btManifoldResult::calculateCombinedSpinningFriction) {
    return false;
  }
  constexpr int kOwnContactRules = btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING |
                                   btCollisionObject::CF_HAS_FRICTION_ANCHOR;
  return ((result.getBody0Internal()->getCollisionFlags() |
           result.getBody1Internal()->getCollisionFlags()) &
          kOwnContactRules) == 0;
}

ContactWriter::ContactWriter(btManifoldResult& result)
    : ContactWriter(result, result.getPersistentManifold()->getContactBreakingThreshold()) {}

ContactWriter::ContactWriter(btManifoldResult& result, float threshold)
    : manifold_(*result.getPersistentManifold()),
      body0_(result.getBody0Internal()),
      body1_(result.getBody1Internal()),
      threshold_(threshold),
      swapped_(manifold_.getBody0() != body0_) {
  transA_ = &(swapped_ ? body1_ : body0_)->getWorldTransform();
  transB_ = &(swapped_ ? body0_ : body1_)->getWorldTransform();
  part0_ = swapped_ ? ResultIds::Part1(result) : ResultIds::Part0(result);
  part1_ = swapped_ ? ResultIds::Part0(result) : ResultIds::Part1(result);
  index0_ = swapped_ ? ResultIds::Index1(result) : ResultIds::Index0(result);
  index1_ = swapped_ ? ResultIds::Index0(result) : ResultIds::Index1(result);
}

void ContactWriter::Add(const btVector3& normalOnB, const btVector3& pointOnB, float depth) {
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

void ContactWriter::Refresh() {
  const int count = manifold_.getNumContacts();
  if (count == 0) return;
  for (int i = count - 1; i >= 0; --i) {
    btManifoldPoint& point = manifold_.getContactPoint(i);
    point.m_positionWorldOnA = (*transA_)(point.m_localPointA);
    point.m_positionWorldOnB = (*transB_)(point.m_localPointB);
    point.m_distance1 =
        (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(point.m_normalWorldOnB);
    ++point.m_lifeTime;
  }
  // A point goes when it parts beyond the threshold, or slides as far across the normal.
  const float squaredThreshold = threshold_ * threshold_;
  for (int i = count - 1; i >= 0; --i) {
    const btManifoldPoint& point = manifold_.getContactPoint(i);
    if (!(point.m_distance1 <= threshold_)) {
      manifold_.removeContactPoint(i);
      continue;
    }
    const btVector3 projected =
        point.m_positionWorldOnA - point.m_normalWorldOnB * point.m_distance1;
    const btVector3 drift = point.m_positionWorldOnB - projected;
    if (drift.dot(drift) > squaredThreshold) manifold_.removeContactPoint(i);
  }
}

}  // namespace pitfolk

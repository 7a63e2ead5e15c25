/*
 * Decides whether a contact result may bypass Bullet's own code, prepares a writer for its
 * manifold and refreshes the points already kept there. FieldManifoldResult asks Applies for each
 * added point, then hands it to Bullet or to a temporary ContactWriter. A writer keeps a reference
 * to the manifold and pointers to both bodies and their transforms, so it must not outlive them.
 */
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

}  // namespace

bool ContactWriter::Applies(const btManifoldResult& result) {
  // The kinds by address: comparing type_info objects goes on to compare their names when they
  // differ, as they do for one of the two every time. A kind seen under another address only
  // takes Bullet's path.
  const std::type_info* kind = &typeid(result);
  if (kind != &typeid(FieldManifoldResult) && kind != &typeid(btManifoldResult)) return false;
  // Add calls neither of these hooks, so a set one would miss its points.
  if (gContactAddedCallback != nullptr || gContactProcessedCallback != nullptr) return false;
  // Add has the default formulas written in, so a replaced combiner would be ignored.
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

// swapped_ reads manifold_ and body0_, so both must stay declared before it.
ContactWriter::ContactWriter(btManifoldResult& result, float threshold)
    : manifold_(*result.getPersistentManifold()),
      body0_(result.getBody0Internal()),
      body1_(result.getBody1Internal()),
      threshold_(threshold),
      swapped_(manifold_.getBody0() != body0_) {
  // If the manifold holds (P, Q) and the result (Q, P), transA_ comes from body1_, which is P; the
  // ids cross over likewise.
  transA_ = &(swapped_ ? body1_ : body0_)->getWorldTransform();
  transB_ = &(swapped_ ? body0_ : body1_)->getWorldTransform();
  part0_ = swapped_ ? ResultIds::Part1(result) : ResultIds::Part0(result);
  part1_ = swapped_ ? ResultIds::Part0(result) : ResultIds::Part1(result);
  index0_ = swapped_ ? ResultIds::Index1(result) : ResultIds::Index0(result);
  index1_ = swapped_ ? ResultIds::Index0(result) : ResultIds::Index1(result);
}

void ContactWriter::Refresh() {
  const int count = manifold_.getNumContacts();
  if (count == 0) return;
  for (int i = count - 1; i >= 0; --i) {
    btManifoldPoint& point = manifold_.getContactPoint(i);
    point.m_positionWorldOnA = (*transA_)(point.m_localPointA);
    point.m_positionWorldOnB = (*transB_)(point.m_localPointB);
    // Signed along the stored normal: negative means overlap.
    point.m_distance1 =
        (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(point.m_normalWorldOnB);
    ++point.m_lifeTime;
  }
  // A point goes when it parts beyond the threshold, or slides as far across the normal.
  const float squaredThreshold = threshold_ * threshold_;
  // Removal moves the last point into the freed slot; counting down, that point has already been
  // checked.
  for (int i = count - 1; i >= 0; --i) {
    const btManifoldPoint& point = manifold_.getContactPoint(i);
    // Negated so that a NaN distance is removed too.
    if (!(point.m_distance1 <= threshold_)) {
      manifold_.removeContactPoint(i);
      continue;
    }
    // With normal (0,1,0), A at (0.03,0.01,0) and B at the origin, the drift is (-0.03,0,0); its
    // square 0.0009 exceeds 0.0004 for a threshold of 0.02, so the point goes.
    const btVector3 projected =
        point.m_positionWorldOnA - point.m_normalWorldOnB * point.m_distance1;
    const btVector3 drift = point.m_positionWorldOnB - projected;
    if (drift.dot(drift) > squaredThreshold) manifold_.removeContactPoint(i);
  }
}

void FieldManifoldResult::addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB,
                                          btScalar depth) {
  if (!ContactWriter::Applies(*this)) {
    // Unqualified, this call would recurse into this override.
    btManifoldResult::addContactPoint(normalOnB, pointOnB, depth);
    return;
  }
  // Built anew for each point, so shape ids changed between points are picked up.
  ContactWriter(*this).Add(normalOnB, pointOnB, depth);
}

}  // namespace pitfolk

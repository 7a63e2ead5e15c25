#include "platform/physics/capsule_box_collision.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace pitfolk {

namespace {

// Signed distance from a point in the box's frame to the box; also the
// outward direction to the nearest surface point.
float BoxDistance(const btVector3& half, const btVector3& p, btVector3* normal) {
  const btVector3 q(std::fabs(p.x()) - half.x(), std::fabs(p.y()) - half.y(),
                    std::fabs(p.z()) - half.z());
  const btVector3 outside(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
  const float outsideLength = outside.length();
  if (outsideLength > 0.0f) {
    if (normal != nullptr) {
      *normal = btVector3(std::copysign(outside.x(), p.x()), std::copysign(outside.y(), p.y()),
                          std::copysign(outside.z(), p.z())) /
                outsideLength;
    }
    return outsideLength;
  }
  // Inside: out through the nearest face.
  const int axis = q.x() > q.y() ? (q.x() > q.z() ? 0 : 2) : (q.y() > q.z() ? 1 : 2);
  if (normal != nullptr) {
    *normal = btVector3(0.0f, 0.0f, 0.0f);
    (*normal)[axis] = p[axis] < 0.0f ? -1.0f : 1.0f;
  }
  return q[axis];
}

}  // namespace

CapsuleBoxCollision::CapsuleBoxCollision(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {}

CapsuleBoxCollision::~CapsuleBoxCollision() {
  if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxCollision::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& /*info*/,
                                           btManifoldResult* result) {
  const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
  if (manifold_ == nullptr) {
    manifold_ = m_dispatcher->getNewManifold(capsuleWrap->getCollisionObject(),
                                             boxWrap->getCollisionObject());
  }
  result->setPersistentManifold(manifold_);

  const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const btTransform& boxWorld = boxWrap->getWorldTransform();
  const btTransform& capsuleWorld = capsuleWrap->getWorldTransform();
  const float radius = capsule->getRadius();
  const float halfSegment = capsule->getHalfHeight();
  const btVector3 half = box->getHalfExtentsWithMargin();
  const int up = capsule->getUpAxis();
  btVector3 tip(0.0f, 0.0f, 0.0f);
  tip[up] = halfSegment;
  // The capsule's core segment in the box's frame.
  const btVector3 a = boxWorld.invXform(capsuleWorld(-tip));
  const btVector3 b = boxWorld.invXform(capsuleWorld(tip));
  const float threshold = manifold_->getContactBreakingThreshold();

  // Distance to a convex body is convex along a segment: a golden-section
  // search finds the nearest (or deepest) point of the core.
  auto at = [&](float t) { return BoxDistance(half, a + (b - a) * t, nullptr); };
  constexpr float kInvPhi = 0.618034f;
  float lo = 0.0f;
  float hi = 1.0f;
  float t1 = hi - kInvPhi * (hi - lo);
  float t2 = lo + kInvPhi * (hi - lo);
  float f1 = at(t1);
  float f2 = at(t2);
  for (int i = 0; i < 28; ++i) {
    if (f1 <= f2) {
      hi = t2;
      t2 = t1;
      f2 = f1;
      t1 = hi - kInvPhi * (hi - lo);
      f1 = at(t1);
    } else {
      lo = t1;
      t1 = t2;
      f1 = f2;
      t2 = lo + kInvPhi * (hi - lo);
      f2 = at(t2);
    }
  }
  // The nearest point, and the ends as well when they touch too, so that a
  // capsule lying flat rests on two points rather than balancing on one.
  float points[3] = {0.5f * (lo + hi), 0.0f, 0.0f};
  int count = 1;
  for (float end : {0.0f, 1.0f}) {
    if (std::fabs(end - points[0]) > 0.25f && at(end) - radius < threshold) points[count++] = end;
  }

  for (int i = 0; i < count; ++i) {
    const btVector3 core = a + (b - a) * points[i];
    btVector3 normal;
    const float distance = BoxDistance(half, core, &normal);
    const float depth = distance - radius;
    if (depth >= threshold) continue;
    // The point on the box's surface, and the normal from the box to the capsule.
    const btVector3 onBox = core - normal * distance;
    result->addContactPoint(boxWorld.getBasis() * normal, boxWorld(onBox), depth);
  }
  if (manifold_->getNumContacts() > 0) result->refreshContactPoints();
}

btScalar CapsuleBoxCollision::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                    btCollisionObject* /*body1*/,
                                                    const btDispatcherInfo& /*info*/,
                                                    btManifoldResult* /*result*/) {
  return 1.0f;
}

void CapsuleBoxCollision::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ != nullptr) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* CapsuleBoxCollision::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  static_assert(sizeof(CapsuleBoxCollision) <= sizeof(btSphereBoxCollisionAlgorithm),
                "the dispatcher's pool holds algorithms of the stock sizes");
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollision));
  return new (memory) CapsuleBoxCollision(info, body0, body1, m_swapped);
}

}  // namespace pitfolk

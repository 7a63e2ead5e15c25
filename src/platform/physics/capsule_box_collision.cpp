#include "platform/physics/capsule_box_collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Squared distance outside the box of a + d t, summed over the axes that lie
// outside over the whole piece [lo, hi]; minimised there in closed form.
struct Piece {
  float t;
  float squared;
};

Piece MinimiseOutside(const btVector3& half, const btVector3& a, const btVector3& d, float lo,
                      float hi) {
  const float mid = 0.5f * (lo + hi);
  float offset[3];
  bool active[3];
  float num = 0.0f;
  float den = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float p = a[i] + d[i] * mid;
    active[i] = p > half[i] || p < -half[i];
    offset[i] = p > half[i] ? a[i] - half[i] : a[i] + half[i];
    if (!active[i]) continue;
    num += offset[i] * d[i];
    den += d[i] * d[i];
  }
  // A flat piece keeps its first point, the one nearest the segment's start.
  const float t = den > 0.0f ? std::clamp(-num / den, lo, hi) : lo;
  float squared = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (!active[i]) continue;
    const float e = offset[i] + d[i] * t;
    squared += e * e;
  }
  return {t, squared};
}

// The parameter in [0, 1] of the point of a + d t nearest the box, or deepest
// inside it when the segment goes in. The outside distance is a sum of
// squares of linear pieces between the points where a coordinate crosses a
// face plane; inside, the depth is the largest of three linear pieces.
float NearestOnSegment(const btVector3& half, const btVector3& a, const btVector3& d) {
  float cuts[8];
  int count = 0;
  cuts[count++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (float side : {half[i], -half[i]}) {
      const float t = (side - a[i]) / d[i];
      if (!(t > 0.0f && t < 1.0f)) continue;
      // At most six cuts: insert in order.
      int k = count++;
      while (k > 1 && cuts[k - 1] > t) {
        cuts[k] = cuts[k - 1];
        --k;
      }
      cuts[k] = t;
    }
  }
  cuts[count] = 1.0f;
  Piece best{0.0f, std::numeric_limits<float>::infinity()};
  for (int k = 0; k < count; ++k) {
    if (!(cuts[k + 1] > cuts[k]) && count > 1) continue;
    const Piece piece = MinimiseOutside(half, a, d, cuts[k], cuts[k + 1]);
    if (piece.squared < best.squared) best = piece;
  }
  if (best.squared > 0.0f) return best.t;
  // The core enters the box: the deepest point lies where the depth's pieces
  // meet (a coordinate through the centre plane, or two axes' depths equal),
  // or at an end.
  auto depth = [&](float t) {
    float deepest = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) deepest = std::max(deepest, std::fabs(a[i] + d[i] * t) - half[i]);
    return deepest;
  };
  float bestT = 0.0f;
  float bestDepth = depth(0.0f);
  auto consider = [&](float t) {
    if (!(t >= 0.0f && t <= 1.0f)) return;
    const float v = depth(t);
    if (v < bestDepth) {
      bestDepth = v;
      bestT = t;
    }
  };
  consider(1.0f);
  for (int i = 0; i < 3; ++i) {
    if (d[i] != 0.0f) consider(-a[i] / d[i]);
    for (int j = i + 1; j < 3; ++j) {
      // |a_i + d_i t| - h_i = |a_j + d_j t| - h_j for each pair of signs.
      for (float si : {1.0f, -1.0f}) {
        for (float sj : {1.0f, -1.0f}) {
          const float den = si * d[i] - sj * d[j];
          if (den == 0.0f) continue;
          consider((half[i] - half[j] - si * a[i] + sj * a[j]) / den);
        }
      }
    }
  }
  return bestT;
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
  // As getHalfExtentsWithMargin, asking the shape for its margin once rather than three times.
  btVector3 half = box->getHalfExtentsWithoutMargin();
  const float margin = box->getMargin();
  half += btVector3(margin, margin, margin);
  const int up = capsule->getUpAxis();
  btVector3 tip(0.0f, 0.0f, 0.0f);
  tip[up] = halfSegment;
  // The capsule's core segment in the box's frame.
  const btVector3 a = boxWorld.invXform(capsuleWorld(-tip));
  const btVector3 b = boxWorld.invXform(capsuleWorld(tip));
  const float threshold = manifold_->getContactBreakingThreshold();

  // The nearest (or deepest) point of the core, in closed form.
  const float nearest = NearestOnSegment(half, a, b - a);
  auto at = [&](float t) { return BoxDistance(half, a + (b - a) * t, nullptr); };
  // The nearest point, and the ends as well when they touch too, so that a
  // capsule lying flat rests on two points rather than balancing on one.
  float points[3] = {nearest, 0.0f, 0.0f};
  int count = 1;
  // An end clearly farther from the box than that along one axis is farther in all: no root.
  const float reach = (radius + threshold) * 1.001f + 1e-6f;
  auto clearlyAway = [&](float t) {
    const btVector3 p = a + (b - a) * t;
    return std::fabs(p.x()) - half.x() > reach || std::fabs(p.y()) - half.y() > reach ||
           std::fabs(p.z()) - half.z() > reach;
  };
  for (float end : {0.0f, 1.0f}) {
    if (std::fabs(end - points[0]) > 0.25f && !clearlyAway(end) && at(end) - radius < threshold) {
      points[count++] = end;
    }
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

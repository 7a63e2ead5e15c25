// Ray, sphere and overlap queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

namespace {

btVector3 ToBt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The exact signed distance from a world point to a body's shape.
float SignedDistance(const PhysicsBody& body, glm::vec3 point) {
  const btTransform& t = body.rigid->getWorldTransform();
  const glm::vec3 local = ToGlm(t.invXform(ToBt(point)));
  return body.scaled.SignedDistance(local);
}

// Where a cast of the given reach leaves everything in the world (plus a
// margin), so an unbounded cast is swept over a finite, precise length.
float ClipToWorld(const btBroadphaseInterface& broadphase, glm::vec3 origin, glm::vec3 dir,
                  float reach, float margin) {
  btVector3 lo;
  btVector3 hi;
  broadphase.getBroadphaseAabb(lo, hi);
  // Planes have endless bounds; nothing the game casts at lies this far out.
  constexpr float kFarthest = 1e5f;
  const glm::vec3 minB = glm::max(ToGlm(lo), glm::vec3(-kFarthest)) - glm::vec3(margin + 1.0f);
  const glm::vec3 maxB = glm::min(ToGlm(hi), glm::vec3(kFarthest)) + glm::vec3(margin + 1.0f);
  float tNear = 0.0f;
  float tFar = reach;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(dir[axis]) < 1e-12f) {
      if (origin[axis] < minB[axis] || origin[axis] > maxB[axis]) return 0.0f;
      continue;
    }
    float t0 = (minB[axis] - origin[axis]) / dir[axis];
    float t1 = (maxB[axis] - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return 0.0f;
  }
  return tFar;
}

// The nearest hit of a ray or a swept sphere among the bodies it is handed. The shapes are cut
// exactly here, and the layer is read now, so a body's collision group never hides it.
struct CastCallback {
  CastCallback(const PhysicsWorld::Impl& w, glm::vec3 o, glm::vec3 d, float r, float reach,
               std::uint32_t m)
      : world(w), origin(o), dir(d), radius(r), mask(m), lambda(reach) {
    for (int i = 0; i < 3; ++i) {
      inverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
      signs[i] = inverse[i] < 0.0f ? 1u : 0u;
      nearSide[i] = static_cast<int>(signs[i]);
      nearPad[i] = signs[i] != 0u ? r : -r;
    }
  }

  void Process(std::uint32_t index) {
    const PhysicsBody& body = world.bodies[index];
    const bool counted = body.enabled && body.InLayers(mask);
    if (memo != nullptr) {
      if (memo->candidateCount < CastMemo::kMaxCandidates) {
        memo->candidates[memo->candidateCount] = {BodyId{index, body.generation}, counted};
      }
      ++memo->candidateCount;
    }
    if (!counted) return;
    // A ray that starts inside a body, or a sphere already touching one, does not see it. From
    // outside the body's padded bounds neither can be.
    const bool nearBounds =
        origin.x >= body.markedLo.x() - radius && origin.x <= body.markedHi.x() + radius &&
        origin.y >= body.markedLo.y() - radius && origin.y <= body.markedHi.y() + radius &&
        origin.z >= body.markedLo.z() - radius && origin.z <= body.markedHi.z() + radius;
    const btCollisionObject& object = *body.rigid;
    const btTransform& t = object.getWorldTransform();
    // The start in the body's own frame, worked out once for both uses.
    glm::vec3 localOrigin(0.0f);
    if (nearBounds) {
      localOrigin = ToGlm(t.invXform(ToBt(origin)));
      if (body.scaled.SignedDistance(localOrigin) < radius) return;
    }
    float distance = 0.0f;
    glm::vec3 n(0.0f);
    if (body.scaled.CanCast(radius)) {
      if (!nearBounds) localOrigin = ToGlm(t.invXform(ToBt(origin)));
      const glm::vec3 localDir = ToGlm(t.getBasis().transpose() * ToBt(dir));
      if (!body.scaled.Cast(localOrigin, localDir, radius, lambda, distance, n)) return;
      n = ToGlm(t.getBasis() * ToBt(n));
    } else if (!SweepOne(object, distance, n)) {
      return;
    }
    // Of two hits at the very same distance the body made first counts, whatever the order
    // the bodies were looked at in.
    if (hit != nullptr && (distance > lambda || (distance == lambda && index > hitIndex))) return;
    hit = &object;
    hitIndex = index;
    lambda = distance;
    normal = n;
  }

  // Bullet's own sweep, for the shapes cut by no formula here.
  bool SweepOne(const btCollisionObject& object, float& distance, glm::vec3& n) const {
    struct Closest final : btCollisionWorld::ConvexResultCallback {
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                               bool /*normalInWorldSpace*/) override {
        if (result.m_hitFraction < m_closestHitFraction) {
          m_closestHitFraction = result.m_hitFraction;
          normal = result.m_hitNormalLocal;
          found = true;
        }
        return m_closestHitFraction;
      }
      btVector3 normal{0.0f, 0.0f, 0.0f};
      bool found = false;
    };
    btSphereShape sphere(radius);
    btTransform from;
    from.setIdentity();
    from.setOrigin(ToBt(origin));
    btTransform to = from;
    to.setOrigin(ToBt(origin + dir * lambda));
    Closest closest;
    btCollisionWorld::objectQuerySingle(&sphere, from, to, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(),
                                        closest, 0.0f);
    if (!closest.found) return false;
    distance = closest.m_closestHitFraction * lambda;
    n = ToGlm(closest.normal);
    return true;
  }

  // Where the path enters bounds grown by the radius, reckoned as Bullet's btRayAabb2 does (the
  // same sums, joined in the same order, so the same answer to the bit), but with x and z looked
  // at first on their own: most bodies near a path lie beside it, and are let go after those.
  // Each early refusal is one the full test makes too: the entry only grows, the exit only shrinks.
  bool Enters(const btVector3* box, float reach, float& enter) const {
    float tmin = (box[nearSide[0]][0] + nearPad[0] - origin.x) * inverse[0];
    float tmax = (box[1 - nearSide[0]][0] - nearPad[0] - origin.x) * inverse[0];
    if (tmin >= reach || tmax <= 0.0f) return false;
    const float tzmin = (box[nearSide[2]][2] + nearPad[2] - origin.z) * inverse[2];
    const float tzmax = (box[1 - nearSide[2]][2] - nearPad[2] - origin.z) * inverse[2];
    if (tzmin >= reach || tzmax <= 0.0f || tmin > tzmax || tzmin > tmax) return false;
    const float tymin = (box[nearSide[1]][1] + nearPad[1] - origin.y) * inverse[1];
    const float tymax = (box[1 - nearSide[1]][1] - nearPad[1] - origin.y) * inverse[1];
    if (tmin > tymax || tymin > tmax) return false;
    if (tymin > tmin) tmin = tymin;
    if (tymax < tmax) tmax = tymax;
    if (tmin > tzmax || tzmin > tmax) return false;
    if (tzmin > tmin) tmin = tzmin;
    if (tzmax < tmax) tmax = tzmax;
    enter = tmin;
    return tmin < reach && tmax > 0.0f;
  }

  const PhysicsWorld::Impl& world;
  glm::vec3 origin;
  glm::vec3 dir;
  float radius;
  std::uint32_t mask;
  float inverse[3] = {};
  unsigned signs[3] = {};
  // Per axis, which end of the bounds the path meets first, and what grows the bounds there (the
  // minus of the radius on the low end: adding it is subtracting the radius, to the bit).
  int nearSide[3] = {};
  float nearPad[3] = {};
  // The nearest hit so far, or the reach while there is none.
  float lambda;
  CastMemo* memo = nullptr;
  const btCollisionObject* hit = nullptr;
  std::uint32_t hitIndex = 0;
  glm::vec3 normal{0.0f};
};

// What the cast's path can touch, seen from above.
void PathBounds(glm::vec3 origin, glm::vec3 dir, float reach, float radius, glm::vec3& lo,
                glm::vec3& hi) {
  const glm::vec3 end = origin + dir * reach;
  const glm::vec3 pad(radius + 0.01f);
  lo = glm::min(origin, end) - pad;
  hi = glm::max(origin, end) + pad;
}

// Hands the callback every body whose bounds the cast's path meets, nearest bounds first, and
// stops at bounds that start beyond the nearest hit found so far: nothing in them can be nearer.
void WalkGrid(const PhysicsWorld::Impl& w, glm::vec3 origin, glm::vec3 dir, float radius,
              float reach, CastCallback& callback) {
  // Straight up or down: only bounds over the ray's own x and z can let it in, and those
  // bodies are all in the cell under it.
  const bool upright = radius == 0.0f && dir.x == 0.0f && dir.z == 0.0f;
  glm::vec3 lo;
  glm::vec3 hi;
  if (!upright) PathBounds(origin, dir, reach, radius, lo, hi);
  const auto near = [&](auto&& visit) {
    if (upright) {
      w.grid.ForEachAt(origin.x, origin.z, visit);
    } else {
      w.grid.ForEachNear(lo, hi, visit);
    }
  };
  // The bodies are listed first and their bounds tested after, in one tight loop. The few a
  // short cast looks at are listed on the stack; a longer cast lists them again in a kept list.
  using Found = std::pair<float, std::uint32_t>;
  constexpr int kRoom = 16;
  Found room[kRoom];
  Found* found = room;
  int count = 0;
  bool tested = false;
  if (upright) {
    // Its few bodies are tested where the grid keeps them.
    const CastGrid::Runs runs = w.grid.RunsAt(origin.x, origin.z);
    std::ptrdiff_t total = 0;
    for (int k = 0; k < 3; ++k) total += runs.last[k] - runs.first[k];
    if (total <= kRoom) {
      for (int k = 0; k < 3; ++k) {
        for (const std::uint32_t* at = runs.first[k]; at != runs.last[k]; ++at) {
          btScalar enter = 0.0f;
          if (callback.Enters(w.grid.bounds(*at), reach, enter)) room[count++] = {enter, *at};
        }
      }
      tested = true;
    }
  }
  if (!tested) {
    int n = 0;
    near([&](std::uint32_t index) {
      if (n < kRoom) room[n].second = index;
      ++n;
    });
    if (n > kRoom) {
      std::vector<Found>& kept = w.castCandidates;
      kept.clear();
      near([&](std::uint32_t index) { kept.emplace_back(0.0f, index); });
      found = kept.data();
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t index = found[i].second;
      btScalar enter = 0.0f;
      if (callback.Enters(w.grid.bounds(index), reach, enter)) found[count++] = {enter, index};
    }
  }
  // Nearest bounds first. A short cast enters one to three: sorted in place, without a call.
  if (count > kRoom) {
    std::sort(found, found + count);
  } else {
    for (int i = 1; i < count; ++i) {
      const Found f = found[i];
      int j = i;
      for (; j > 0 && f < found[j - 1]; --j) found[j] = found[j - 1];
      found[j] = f;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (callback.hit != nullptr && found[i].first > callback.lambda) break;
    callback.Process(found[i].second);
  }
}

// The kept answer still holds: the same cast, nothing changed near its path, and every body
// it looked at counts as it did then.
bool MemoHolds(const PhysicsWorld::Impl& w, const PhysicsWorld* world, const CastMemo& memo,
               glm::vec3 origin, float radius, glm::vec3 dir, float maxDistance,
               std::uint32_t mask) {
  if (memo.world != world || memo.origin != origin || memo.direction != dir ||
      memo.radius != radius || memo.maxDistance != maxDistance || memo.mask != mask) {
    return false;
  }
  glm::vec3 lo;
  glm::vec3 hi;
  PathBounds(origin, dir, maxDistance, radius, lo, hi);
  if (!w.changes.CleanSince(lo, hi, memo.stamp)) return false;
  for (int i = 0; i < memo.candidateCount; ++i) {
    const CastMemo::Candidate& c = memo.candidates[i];
    const PhysicsBody* body = w.Find(c.body);
    if (body == nullptr || (body->enabled && body->InLayers(mask)) != c.counted) return false;
  }
  return !memo.found || w.Find(memo.hit) != nullptr;
}

PhysicsHit MakeHit(const PhysicsWorld::Impl& w, const btCollisionObject* object, glm::vec3 point,
                   glm::vec3 normal, float distance) {
  const auto index = static_cast<std::uint32_t>(object->getUserIndex());
  const PhysicsBody& body = w.bodies[index];
  PhysicsHit hit;
  hit.body = w.IdOf(index);
  hit.user = body.user;
  hit.collider = body.collider;
  hit.gameObject = body.collider != nullptr ? &body.collider->gameObject() : nullptr;
  hit.layer = body.currentLayer();
  hit.point = point;
  const float len = glm::length(normal);
  hit.normal = len > 1e-12f ? normal / len : glm::vec3(0.0f);
  hit.distance = distance;
  return hit;
}

}  // namespace

void PhysicsWorld::Remember(CastMemo* memo, glm::vec3 origin, float radius, glm::vec3 dir,
                            float maxDistance, std::uint32_t layerMask,
                            const PhysicsHit* hit) const {
  if (memo == nullptr) return;
  // Too many bodies on the path to check cheaply: ask again next time.
  if (memo->candidateCount > CastMemo::kMaxCandidates) return;
  memo->world = this;
  memo->stamp = impl_->changes.stamp();
  memo->origin = origin;
  memo->direction = dir;
  memo->radius = radius;
  memo->maxDistance = maxDistance;
  memo->mask = layerMask;
  memo->found = hit != nullptr;
  if (hit != nullptr) {
    memo->hit = hit->body;
    memo->point = hit->point;
    memo->normal = hit->normal;
    memo->distance = hit->distance;
  }
}

std::optional<PhysicsHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, std::uint32_t layerMask) const {
  return SphereCast(origin, 0.0f, direction, maxDistance, layerMask);
}

std::optional<PhysicsHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius,
                                                   glm::vec3 direction, float maxDistance,
                                                   std::uint32_t layerMask) const {
  return Cast(origin, radius, direction, maxDistance, layerMask, nullptr);
}

std::optional<PhysicsHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                CastMemo& memo) const {
  return Cast(origin, 0.0f, direction, maxDistance, layerMask, &memo);
}

std::optional<PhysicsHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius,
                                                   glm::vec3 direction, float maxDistance,
                                                   std::uint32_t layerMask, CastMemo& memo) const {
  return Cast(origin, radius, direction, maxDistance, layerMask, &memo);
}

std::optional<PhysicsHit> PhysicsWorld::Cast(glm::vec3 origin, float radius, glm::vec3 direction,
                                             float maxDistance, std::uint32_t layerMask,
                                             CastMemo* memo) const {
  const Impl& w = *impl_;
  const float len = glm::length(direction);
  if (!Finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0.0f)) {
    return std::nullopt;
  }
  // A sphere of no size (or of no sensible size) is a ray.
  if (!(radius > 0.0f) || !std::isfinite(radius)) radius = 0.0f;
  const glm::vec3 dir = direction / len;
  // Only a cast of bounded reach is kept: its path is a small region of the change map.
  if (memo != nullptr && !std::isfinite(maxDistance)) memo = nullptr;
  // A walker casts from a new place each time: that is told before anything else.
  if (memo != nullptr && memo->origin == origin &&
      MemoHolds(w, this, *memo, origin, radius, dir, maxDistance, layerMask)) {
    if (!memo->found) return std::nullopt;
    PhysicsHit hit = MakeHit(w, w.bodies[memo->hit.index].rigid.get(), memo->point, memo->normal,
                             memo->distance);
    // Unit length already: normalising it again could move its last bit.
    hit.normal = memo->normal;
    return hit;
  }
  if (memo != nullptr) {
    memo->world = nullptr;
    memo->candidateCount = 0;
  }
  const float reach = ClipToWorld(w.broadphase, origin, dir, maxDistance, radius);
  if (!(reach > 0.0f)) {
    Remember(memo, origin, radius, dir, maxDistance, layerMask, nullptr);
    return std::nullopt;
  }
  CastCallback callback(w, origin, dir, radius, reach, layerMask);
  callback.memo = memo;
  WalkGrid(w, origin, dir, radius, reach, callback);
  if (callback.hit == nullptr) {
    Remember(memo, origin, radius, dir, maxDistance, layerMask, nullptr);
    return std::nullopt;
  }
  const float distance = callback.lambda;
  const glm::vec3 normal = callback.normal;
  PhysicsHit hit =
      MakeHit(w, callback.hit, origin + dir * distance - normal * radius, normal, distance);
  Remember(memo, origin, radius, dir, maxDistance, layerMask, &hit);
  return hit;
}

std::size_t PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<BodyId>& out,
                                        std::uint32_t layerMask) const {
  const Impl& w = *impl_;
  out.clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return 0;
  const glm::vec3 lo = center - glm::vec3(radius);
  const glm::vec3 hi = center + glm::vec3(radius);
  w.grid.ForEachNear(lo, hi, [&](std::uint32_t index) {
    const btVector3* box = w.grid.bounds(index);
    if (box[0].x() > hi.x || box[1].x() < lo.x || box[0].y() > hi.y || box[1].y() < lo.y ||
        box[0].z() > hi.z || box[1].z() < lo.z) {
      return;
    }
    const PhysicsBody& body = w.bodies[index];
    if (body.enabled && body.InLayers(layerMask) && SignedDistance(body, center) <= radius) {
      out.push_back(w.IdOf(index));
    }
  });
  // Grid order depends on history; creation order does not.
  std::sort(out.begin(), out.end(), [](BodyId a, BodyId b) { return a.index < b.index; });
  return out.size();
}

}  // namespace pitfolk

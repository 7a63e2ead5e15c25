// Ray, sphere and overlap queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

namespace {

btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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

// Layer test done here instead of Bullet's filter groups, so the layer is
// read at query time and a body's collision group never hides it.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsWorld::Impl& w, glm::vec3 o, std::uint32_t m)
      : world(w), origin(o), mask(m) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsBody& body = world.BodyOf(object);
    // A ray that starts inside a body does not see it.
    return body.enabled && body.InLayers(mask) && SignedDistance(body, origin) >= 0.0f;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace
                 ? result.m_hitNormalLocal
                 : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  const PhysicsWorld::Impl& world;
  glm::vec3 origin;
  std::uint32_t mask;
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorld::Impl& w, glm::vec3 o, float r, std::uint32_t m)
      : world(w), origin(o), radius(r), mask(m) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsBody& body = world.BodyOf(object);
    // A sphere already touching a body at its start does not see it.
    return body.enabled && body.InLayers(mask) && SignedDistance(body, origin) > radius;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    object = result.m_hitCollisionObject;
    point = result.m_hitPointLocal;
    normal = normalInWorldSpace
                 ? result.m_hitNormalLocal
                 : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  const PhysicsWorld::Impl& world;
  glm::vec3 origin;
  float radius;
  std::uint32_t mask;
  const btCollisionObject* object = nullptr;
  btVector3 point{0.0f, 0.0f, 0.0f};
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

struct OverlapCallback final : btBroadphaseAabbCallback {
  OverlapCallback(const PhysicsWorld::Impl& w, glm::vec3 c, float r, std::uint32_t m,
                  std::vector<BodyId>& o)
      : world(w), center(c), radius(r), mask(m), out(o) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    const PhysicsBody& body = world.bodies[index];
    if (body.enabled && body.InLayers(mask) && SignedDistance(body, center) <= radius) {
      out.push_back(world.IdOf(index));
    }
    return true;
  }

  const PhysicsWorld::Impl& world;
  glm::vec3 center;
  float radius;
  std::uint32_t mask;
  std::vector<BodyId>& out;
};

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

std::optional<PhysicsHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance,
                                                std::uint32_t layerMask) const {
  const Impl& w = *impl_;
  const float len = glm::length(direction);
  if (!Finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0.0f)) {
    return std::nullopt;
  }
  const glm::vec3 dir = direction / len;
  const float reach = ClipToWorld(w.broadphase, origin, dir, maxDistance, 0.0f);
  if (!(reach > 0.0f)) return std::nullopt;
  const glm::vec3 end = origin + dir * reach;
  RayCallback callback(w, origin, layerMask);
  w.world.rayTest(ToBt(origin), ToBt(end), callback);
  if (callback.m_collisionObject == nullptr) return std::nullopt;
  const float distance = callback.m_closestHitFraction * reach;
  return MakeHit(w, callback.m_collisionObject, origin + dir * distance, ToGlm(callback.normal),
                 distance);
}

std::optional<PhysicsHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius,
                                                   glm::vec3 direction, float maxDistance,
                                                   std::uint32_t layerMask) const {
  const Impl& w = *impl_;
  if (!(radius > 0.0f) || !std::isfinite(radius)) {
    return Raycast(origin, direction, maxDistance, layerMask);
  }
  const float len = glm::length(direction);
  if (!Finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0.0f)) {
    return std::nullopt;
  }
  const glm::vec3 dir = direction / len;
  const float reach = ClipToWorld(w.broadphase, origin, dir, maxDistance, radius);
  if (!(reach > 0.0f)) return std::nullopt;
  btSphereShape sphere(radius);
  btTransform from;
  from.setIdentity();
  from.setOrigin(ToBt(origin));
  btTransform to = from;
  to.setOrigin(ToBt(origin + dir * reach));
  SweepCallback callback(w, origin, radius, layerMask);
  w.world.convexSweepTest(&sphere, from, to, callback);
  if (callback.object == nullptr) return std::nullopt;
  return MakeHit(w, callback.object, ToGlm(callback.point), ToGlm(callback.normal),
                 callback.m_closestHitFraction * reach);
}

std::size_t PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<BodyId>& out,
                                        std::uint32_t layerMask) const {
  const Impl& w = *impl_;
  out.clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return 0;
  OverlapCallback callback(w, center, radius, layerMask, out);
  const_cast<btDbvtBroadphase&>(w.broadphase)
      .aabbTest(ToBt(center - glm::vec3(radius)), ToBt(center + glm::vec3(radius)), callback);
  // Tree order depends on history; creation order does not.
  std::sort(out.begin(), out.end(),
            [](BodyId a, BodyId b) { return a.index < b.index; });
  return out.size();
}

}  // namespace pitfolk

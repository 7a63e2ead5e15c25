// PhysicsWorld's side of the scene: colliders follow their objects, trigger
// entries reach their components.
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace pitfolk {

namespace {

// Game code re-aims standing agents every frame; re-placing a body over float
// noise would keep it from ever falling asleep.
bool Near(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b) <= 1e-5f;
}
bool Near(glm::quat a, glm::quat b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. For unit
  // quaternions this tolerates a turn of about a thousandth of a radian.
  return std::fabs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}

Collider* ColliderOf(const PhysicsWorld::Impl& w, BodyId id) {
  const PhysicsBody* body = w.Find(id);
  return body != nullptr ? body->collider : nullptr;
}

}  // namespace

void PhysicsWorld::BindCollider(BodyId id, Collider* collider) {
  if (PhysicsBody* body = impl_->Find(id)) body->collider = collider;
}

// The scene is read first so that the step starts from where the objects are now; handlers run
// last, when the step is over.
void PhysicsWorld::FixedStep(float dt) {
  SyncFromScene();
  Step(dt);
  DeliverTriggers();
}

void PhysicsWorld::SyncFromScene() {
  Impl& w = *impl_;
  for (std::uint32_t i = 0; i < w.bodies.size(); ++i) {
    PhysicsBody& body = w.bodies[i];
    // A body out of the world is skipped before its version is recorded, so a move made meanwhile
    // is still picked up once it is back.
    if (!body.alive || body.collider == nullptr || !body.inWorld) continue;
    Collider& collider = *body.collider;
    const Transform& t = collider.transform();
    const std::uint64_t version = t.version();
    if (version == collider.seenVersion_) continue;
    collider.seenVersion_ = version;
    const BodyId id = w.IdOf(i);
    const glm::vec3 scale = t.lossyScale();
    if (scale != collider.scale_) {
      collider.scale_ = scale;
      SetShape(id, collider.shape_, scale);
    }
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    if (!Near(position, body.position) || !Near(rotation, body.rotation)) {
      SetPose(id, position, rotation);
    }
  }
}

void PhysicsWorld::DeliverTriggers() {
  const Impl& w = *impl_;
  const std::vector<TriggerEntry>& entries = w.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Index, fresh size and copy keep the loop valid even if a handler makes the list grow.
    const TriggerEntry entry = entries[i];
    Collider* trigger = ColliderOf(w, entry.trigger);
    Collider* other = ColliderOf(w, entry.other);
    if (trigger == nullptr || other == nullptr) continue;
    other->gameObject().SendTriggerEnter(*trigger);
    // Two triggers make two entries; each side hears of it once.
    if (other->isTrigger()) continue;
    // The first delivery may have destroyed either collider.
    trigger = ColliderOf(w, entry.trigger);
    other = ColliderOf(w, entry.other);
    if (trigger == nullptr || other == nullptr) continue;
    trigger->gameObject().SendTriggerEnter(*other);
  }
}

std::size_t PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                                        std::uint32_t layerMask) const {
  out.clear();
  // The scratch list belongs to the world and each such call overwrites it, so two must not run at
  // once on the same world.
  OverlapSphere(center, radius, overlapScratch_, layerMask);
  for (BodyId id : overlapScratch_) {
    if (Collider* collider = ColliderOf(*impl_, id)) out.push_back(collider);
  }
  return out.size();
}

std::size_t PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                                        OverlapMemo& memo) const {
  const Impl& w = *impl_;
  const glm::vec3 reach(radius + 0.01f);
  // The remembered ids serve again only for the same world and exactly the same sphere, with
  // nothing changed around it since the stamp. Radius 2 at the origin checks from -2.01 to 2.01 on
  // each axis, so changes just outside count too.
  bool holds = memo.world == this && memo.center == center && memo.radius == radius &&
               w.changes.CleanSince(center - reach, center + reach, memo.stamp);
  // One id that no longer resolves discards the whole remembered answer.
  for (std::size_t i = 0; holds && i < memo.found.size(); ++i)
    holds = w.Find(memo.found[i]) != nullptr;
  if (!holds) {
    OverlapSphere(center, radius, memo.found, kAllLayers);
    memo.world = this;
    memo.stamp = w.changes.stamp();
    memo.center = center;
    memo.radius = radius;
  }
  out.clear();
  // The memo keeps ids, not pointers, so colliders are looked up afresh even when the search was
  // skipped.
  for (BodyId id : memo.found) {
    if (Collider* collider = ColliderOf(w, id)) out.push_back(collider);
  }
  return out.size();
}

}  // namespace pitfolk

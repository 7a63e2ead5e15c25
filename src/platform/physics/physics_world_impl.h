#pragma once
// Bullet's side of PhysicsWorld (private to platform/physics).
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/body_id.h"
#include "platform/physics/capsule_box_collision.h"
#include "platform/physics/cast_grid.h"
#include "platform/physics/change_map.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/touch_islands.h"
#include "platform/physics/trigger_entry.h"

namespace pitfolk {

// Which pairs the broadphase keeps: anything against a dynamic body, and a
// trigger against a kinematic body (a moved volume sweeping over still ones).
struct PairFilter final : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  const PhysicsWorld::Impl& world;
};

class PhysicsWorld::Impl {
 public:
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  [[nodiscard]] PhysicsBody* Find(BodyId id);
  [[nodiscard]] const PhysicsBody* Find(BodyId id) const;
  [[nodiscard]] BodyId IdOf(std::uint32_t index) const;
  [[nodiscard]] const PhysicsBody& BodyOf(const btCollisionObject* object) const;

  void BuildShape(PhysicsBody& body);
  void ApplyType(PhysicsBody& body);
  void AddToWorld(PhysicsBody& body);
  void RemoveFromWorld(PhysicsBody& body);
  // Out and back in as its flags say: pairs formed under old flags are dropped.
  void Readd(PhysicsBody& body);
  // Puts the rigid body where the object's pose says; teleports unless sweep. A step that
  // follows at once refreshes an active body's bounds itself, and marks a dynamic body once
  // it has moved it (refreshBounds false).
  void PlaceRigid(PhysicsBody& body, bool sweep, bool refreshBounds = true);
  // The body's bounds changed (or it came or went): kept casts near it no longer hold.
  void MarkChanged(PhysicsBody& body);
  void WakeAround(const btCollisionObject& object);
  void ForgetPairs(std::uint32_t index);
  void CollectTriggerEntries();
  void ReadBackPoses();

  CapsuleBoxCollision::CreateFunc capsuleBox;
  CapsuleBoxCollision::CreateFunc boxCapsule;
  // Bullet's own dispatcher, tree broadphase and sequential-impulse solver.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  FieldDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter pairFilter{*this};

  std::vector<PhysicsBody> bodies;
  std::vector<std::uint32_t> freeSlots;
  std::size_t liveCount = 0;
  std::vector<std::uint32_t> pendingMoves;
  // Trigger pairs overlapping after the last step, as (trigger << 32 | other), sorted.
  std::vector<std::uint64_t> overlapping;
  std::vector<std::uint64_t> scratch;
  std::vector<TriggerEntry> entries;
  std::vector<BodyId> moved;
  std::uint64_t steps = 0;
  ChangeMap changes;
  // Where every body in the world lies, by the bounds last marked, for the queries.
  CastGrid grid;
  // A cast's bodies to look at, nearest bounds first, kept between casts.
  mutable std::vector<std::pair<float, std::uint32_t>> castCandidates;
};

}  // namespace pitfolk

#pragma once
// The rigid-body world: bodies with one shape each, stepped at a fixed 0.02 s,
// and the ray, sphere and overlap queries the game asks of it.
//
// Each fixed step the loop runs every component's physics-step hook, then
// FixedStep(), which is, in this order:
//   SyncFromScene()   colliders whose objects were moved, turned or scaled
//                     since the last step are placed there (teleported);
//   Step(dt)          pending MovePosition calls, the simulation, and dynamic
//                     bodies' poses written back to their objects;
//   DeliverTriggers() each trigger entry of the step to the components of the
//                     entering object, then to those of the trigger's object.
// Queries between steps see colliders where the last step (or SyncFromScene)
// put them; bodies placed through this class directly are seen at once.
//
// Bodies are named by BodyId. Layers (0..31) are read when a query runs, so a
// body moved to another layer is seen there at once. Queries hit trigger
// volumes. A cast ignores the bodies it starts inside (a ray) or already
// touching (a sphere), so an object's own collider never blocks its probes.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/fixed_step_world.h"
#include "platform/physics/body_desc.h"
#include "platform/physics/body_id.h"
#include "platform/physics/cast_memo.h"
#include "platform/physics/physics_hit.h"
#include "platform/physics/trigger_entry.h"

namespace pitfolk {

class Collider;

class PhysicsWorld final : public FixedStepWorld {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kGravity = -9.81f;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // Layer 2 holds what casts ignore; a cast without a mask tests every other layer.
  static constexpr std::uint32_t kDefaultCastLayers = ~(1u << 2);
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();
  // Spin of a dynamic body is capped here (radians per second), as engines
  // commonly do, so a torque kept up every frame tumbles a body rather than
  // winding it up without end.
  static constexpr float kMaxAngularSpeed = 7.0f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Bodies. Calls through a stale or empty id do nothing and read defaults.
  BodyId AddBody(const BodyDesc& desc);
  void RemoveBody(BodyId id);
  [[nodiscard]] bool Contains(BodyId id) const;
  [[nodiscard]] std::size_t bodyCount() const;

  void SetShape(BodyId id, const ShapeDesc& shape, glm::vec3 scale);
  [[nodiscard]] ShapeDesc Shape(BodyId id) const;
  void SetType(BodyId id, BodyType type);
  [[nodiscard]] BodyType Type(BodyId id) const;
  // A disabled body neither collides nor is found by queries. A dynamic one
  // still moves under gravity and its velocity, as a rigid body whose collider
  // is switched off does.
  void SetEnabled(BodyId id, bool enabled);
  [[nodiscard]] bool IsEnabled(BodyId id) const;
  // A body that is not simulated is out of the world entirely and holds still
  // (its object is inactive).
  void SetSimulated(BodyId id, bool simulated);
  [[nodiscard]] bool IsSimulated(BodyId id) const;
  void SetTrigger(BodyId id, bool isTrigger);
  [[nodiscard]] bool IsTrigger(BodyId id) const;
  void SetLayer(BodyId id, int layer);
  // Queries read the layer through this pointer from then on (nullptr: the
  // stored value again). It must outlive the body or be cleared first.
  void SetLayerSource(BodyId id, const int* layer);
  [[nodiscard]] int Layer(BodyId id) const;
  void SetUser(BodyId id, void* user);
  [[nodiscard]] void* User(BodyId id) const;

  // Pose of the body's object (its origin, not the shape's centre).
  // SetPose places it at once, velocities kept.
  void SetPose(BodyId id, glm::vec3 position, glm::quat rotation);
  [[nodiscard]] glm::vec3 Position(BodyId id) const;
  [[nodiscard]] glm::quat Rotation(BodyId id) const;
  // Taken at the start of the next step; the last call before it wins. A
  // dynamic body is placed there with its velocity kept; a kinematic one
  // sweeps there and pushes what it meets.
  void MovePosition(BodyId id, glm::vec3 position);

  // Dynamics; these act on dynamic bodies only.
  void SetMass(BodyId id, float mass);
  [[nodiscard]] float Mass(BodyId id) const;
  void SetVelocity(BodyId id, glm::vec3 velocity);
  [[nodiscard]] glm::vec3 Velocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, glm::vec3 velocity);
  [[nodiscard]] glm::vec3 AngularVelocity(BodyId id) const;
  // Frozen: no rotation on any axis, whatever the torque.
  void SetFreezeRotation(BodyId id, bool frozen);
  [[nodiscard]] bool FreezeRotation(BodyId id) const;
  // Acts during the next step only, like a force.
  void AddTorque(BodyId id, glm::vec3 torque);
  [[nodiscard]] bool IsSleeping(BodyId id) const;
  void WakeUp(BodyId id);

  // The loop's fixed step: SyncFromScene, Step, DeliverTriggers.
  void FixedStep(float dt) override;
  void SyncFromScene();
  // One fixed step: pending moves, the simulation, dynamic poses read back
  // (and written to their objects), trigger entries collected.
  void Step(float dt = kFixedStep);
  // Entries of the last step to the scene. A pair whose collider was destroyed
  // meanwhile is skipped; one only disabled is still delivered.
  void DeliverTriggers();
  [[nodiscard]] std::uint64_t stepCount() const;
  // Pairs that started to overlap in the last step, in a stable order.
  [[nodiscard]] const std::vector<TriggerEntry>& triggerEntries() const;
  // Bodies whose pose changed in the last step: dynamic ones the simulation
  // moved and any that a MovePosition placed.
  [[nodiscard]] const std::vector<BodyId>& movedBodies() const;

  // Queries. A direction need not be unit length; zero, negative or
  // non-finite inputs find nothing.
  [[nodiscard]] std::optional<PhysicsHit> Raycast(
      glm::vec3 origin, glm::vec3 direction, float maxDistance = kUnbounded,
      std::uint32_t layerMask = kDefaultCastLayers) const;
  [[nodiscard]] std::optional<PhysicsHit> SphereCast(
      glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance = kUnbounded,
      std::uint32_t layerMask = kDefaultCastLayers) const;
  // The same casts for a caller that asks them again and again: the answer kept in `memo` is
  // given back while nothing near the cast's path has moved, changed shape, layer or enabled
  // state, or come or gone; otherwise the cast runs and the memo keeps its answer.
  [[nodiscard]] std::optional<PhysicsHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                                  float maxDistance, std::uint32_t layerMask,
                                                  CastMemo& memo) const;
  [[nodiscard]] std::optional<PhysicsHit> SphereCast(glm::vec3 origin, float radius,
                                                     glm::vec3 direction, float maxDistance,
                                                     std::uint32_t layerMask, CastMemo& memo) const;
  // Every enabled body within radius of the centre (touching counts), in
  // creation order. Fills out (cleared first) and returns its size.
  std::size_t OverlapSphere(glm::vec3 center, float radius, std::vector<BodyId>& out,
                            std::uint32_t layerMask = kAllLayers) const;
  // The same, as colliders (bodies no collider owns are left out).
  std::size_t OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                            std::uint32_t layerMask = kAllLayers) const;
  // As colliders over every layer, the bodies found kept in `memo` and given back while
  // nothing near the sphere has moved, changed or come or gone.
  std::size_t OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                            OverlapMemo& memo) const;

  class Impl;

 private:
  friend class Collider;

  // Ties a body to the collider that owns it; the world forgets the collider
  // when the body goes, and tells it when the world itself goes.
  void BindCollider(BodyId id, Collider* collider);
  [[nodiscard]] std::optional<PhysicsHit> Cast(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance, std::uint32_t layerMask,
                                               CastMemo* memo) const;
  void Remember(CastMemo* memo, glm::vec3 origin, float radius, glm::vec3 dir, float maxDistance,
                std::uint32_t layerMask, const PhysicsHit* hit) const;

  std::unique_ptr<Impl> impl_;
  mutable std::vector<BodyId> overlapScratch_;
};

}  // namespace pitfolk

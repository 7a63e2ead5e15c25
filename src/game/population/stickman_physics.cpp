// The agent's physics-step work (every second step, by its group), the neighbour push and the
// moving hole's swallow.
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "game/events/game_events.h"
#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "game/state/current_scene.h"
#include "platform/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

// Nothing happens on a step that belongs to another group. RaycastDown runs before FrontCheck, so
// it decides on the collidingStickmanInFront left by this agent's previous turn, and a neighbour
// found now holds it back only after this step's move. With the moving hole out, the ground is
// probed only once that hole is touched, while the front check goes on either way.
void Stickman::OnPhysicsStep() {
  if (pool == nullptr || pool->idUpdate == nullptr || *pool->idUpdate != id) return;
  if (isFleeing) {
    FleeingBehavior();
    return;
  }
  if (Mode().movingHoleOut) {
    SetWalkingAnimation(false);
    if (Mode().movingHoleTouched) RaycastDown();
  } else {
    RaycastDown();
  }
  FrontCheck();
}

void Stickman::FrontCheck() {
  Platform& p = platform();
  if (!p.hasPhysics()) return;
  const Transform& t = transform();
  const float reach = StoredSceneIsMain(platform()) ? kFrontCheckReachMain : kFrontCheckReachOther;
  const auto hit = p.physics().SphereCast(t.position(), kFrontCheckRadius, t.forward(), reach,
                                          PhysicsWorld::kDefaultCastLayers, frontCheckMemo_);
  // An agent at the edge is no longer held back by the one ahead: with aboutToFall set, even a hit
  // takes the other branch and clears the flag.
  if (hit && hit->layer == kAgentLayer && !aboutToFall) {
    SetWalkingAnimation(false);
    collidingStickmanInFront = true;
    StopMoving();
  } else {
    collidingStickmanInFront = false;
  }
}

void Stickman::RaycastDown() {
  Platform& p = platform();
  if (!p.hasPhysics() || RaycastDownPos == nullptr) return;
  const glm::vec3 from = RaycastDownPos->transform().position();
  const auto hit = p.physics().Raycast(from, {0.0f, -1.0f, 0.0f}, kEdgeProbeLength,
                                       PhysicsWorld::kDefaultCastLayers, edgeProbeMemo_);
  if (!hit) {
    // At the edge: it stops walking by itself but is not held back.
    SetWalkingAnimation(false);
    aboutToFall = true;
  } else if (hit->layer != kWalkwayLayer || collidingStickmanInFront) {
    // aboutToFall stays set on later steps, so an agent that has once found no ground below its
    // probe is not stopped here when the probe meets something again.
    if (aboutToFall) return;
    SetWalkingAnimation(false);
    StopMoving();
  } else {
    MoveForward(p.time.deltaTime);
    SetWalkingAnimation(true);
  }
}

Routine Stickman::RepulsiveBehaviour() {
  std::vector<Collider*> near;
  while (true) {
    co_await Wait(kRepulsionInterval);
    Platform& p = platform();
    if (!p.hasPhysics()) continue;
    const glm::vec3 own = transform().position();
    p.physics().OverlapSphere(own, kRepulsionRadius, near, repulsionMemo_);
    const GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Collider* c : near) {
      const GameObject& o = c->gameObject();
      if (o.layer != kAgentLayer || &o == &gameObject()) continue;
      // Measured across and up only: depth does not count.
      const glm::vec3 q = o.transform().position();
      // With this agent at (0, 0, 0), a neighbour at (0.1, 0, 0.9) measures 0.1 and beats one at
      // (0.3, 0, 0) at 0.3. The push itself uses all three axes.
      const float d = glm::distance(glm::vec2(q.x, q.y), glm::vec2(own.x, own.y));
      if (d < best) {
        best = d;
        nearest = &o;
      }
    }
    // Cleared first, so with no neighbour, or one at exactly the same spot, no old push lingers.
    // The result then holds until the next round, half a second later.
    repulsionDirection = glm::vec3(0.0f);
    if (nearest != nullptr) {
      const glm::vec3 away = own - nearest->transform().position();
      const float len = glm::length(away);
      if (len > 0.0f) repulsionDirection = away / len;
    }
  }
}

// Whichever collider is entered, only the touched state of the moving hole matters. The
// constraints go before the torque so that the body is free to tip about its right axis.
void Stickman::OnTriggerEnter(Collider& /*other*/) {
  if (pool == nullptr || !Mode().movingHoleTouched) return;
  if (_capsuleCollider != nullptr) _capsuleCollider->SetEnabled(false);
  gameObject().layer = kFallingLayer;
  if (_rigidbody != nullptr) {
    _rigidbody->SetConstraints(RigidbodyConstraints::None);
    _rigidbody->AddTorque(kMovingHoleTorque * transform().right());
  }
  if (pool->events != nullptr) pool->events->agentSwallowed.Raise();
}

}  // namespace pitfolk

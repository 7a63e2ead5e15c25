#pragma once
// One agent on the field: faces the hole, walks to its edge by itself on the walkway, walks
// over it under the finger, tumbles down, is credited once below the field and goes back to
// the pool. Now and then one flees from the hole and the finger pushes it back.
//
// Operations by concern: stickman.cpp (set-up, frame update, going down, reset),
// stickman_physics.cpp (physics step, edge probe, front check, repulsion, moving hole),
// stickman_fleeing.cpp (fleeing, knock-back, completion).
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/physics/cast_memo.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace pitfolk {

class Animator;
class Collider;
class GameObject;
class GameState;
class MeshRenderer;
class Pool;
class Rigidbody;
struct CrowdMode;
struct Finger;

class Stickman final : public Component {
 public:
  // Layers of the field an agent moves between.
  static constexpr int kFleeingLayer = 4;
  static constexpr int kAgentLayer = 6;
  static constexpr int kWalkwayLayer = 7;
  static constexpr int kFallingLayer = 8;

  // Heights: above this the agent is on the field; below the lower one it has gone down the hole.
  static constexpr float kOnFieldHeight = 0.73f;
  static constexpr float kGoneHeight = -3.0f;
  static constexpr float kWalkSpeed = 2.2f;
  static constexpr float kFeverWalkSpeed = 5.0f;
  static constexpr float kFallingTorque = 300.0f;
  static constexpr float kMovingHoleTorque = 100.0f;
  static constexpr float kFrontCheckRadius = 0.14f;
  static constexpr float kFrontCheckReachMain = 0.25f;
  static constexpr float kFrontCheckReachOther = 0.3f;
  static constexpr float kEdgeProbeLength = 10.0f;
  static constexpr float kRepulsionInterval = 0.5f;
  static constexpr float kRepulsionRadius = 1.0f;
  static constexpr float kEscapeDistance = 15.0f;
  // A fleeing agent that starts to fall farther than this from the hole, across the ground, ran
  // off an edge of the field: the pit's corners lie within 2 of its centre, every edge beyond 2.5.
  static constexpr float kPitReach = 2.2f;
  static constexpr float kFleeingMassFactor = 10.0f;
  static constexpr float kFleeingStopDistance = 1.5f;
  static constexpr float kKnockSecondsPerUnit = 0.2f;
  static constexpr float kTapKnockReach = 2.0f;
  static constexpr float kTapKnockDistance = 1.3f;
  static constexpr float kHoldKnockReach = 1.0f;
  static constexpr float kHoldKnockDistance = 0.075f;

  GameState* _gameState = nullptr;
  // The pool that made it, which also holds what the crowd reads of the scene (the field, the
  // pit, the boosts' mode, the counts); set by the pool; the counts are taken from it on the first
  // frame.
  Pool* pool = nullptr;
  Rigidbody* _rigidbody = nullptr;
  Animator* AnimatorStickman = nullptr;
  float walkSpeed = kWalkSpeed;
  glm::vec3 repulsionDirection{0.0f};
  // Editor-set weight of the push away from the nearest neighbour.
  float repulsionSpeed = 0.3f;
  // Editor-set probe point ahead of the feet.
  GameObject* RaycastDownPos = nullptr;
  // Editor-set; its material colour shows the agent's state.
  MeshRenderer* _SkinnedMeshRendererStickman = nullptr;
  Collider* _capsuleCollider = nullptr;
  glm::vec4 fleeingColor{1.0f, 0.25f, 0.2f, 1.0f};
  bool selected = false;
  bool isWalking = false;
  bool isFleeing = false;
  // Editor-set group: physics-step work runs only on steps whose idUpdate matches.
  int32_t id = 0;
  // One value for every agent, reloaded from the store by each agent's set-up.
  static inline float fingerProductivity = 1.0f;
  bool alreadyChecked = false;
  bool collidingStickmanInFront = false;
  bool aboutToFall = false;
  bool fleeingBlocked = false;

  ~Stickman() override;

  void OnEnable() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDestroy() override;
  void Describe(Report& report) const override;

  void OnFingerDown(const Finger& finger);
  void OnFingerHold(const Finger& finger);

  void Walking();
  void RaycastDown();
  void FleeingBehavior();
  void StartFleeing();
  void KnockFleeingBack(float distance);
  void OnFleeingCompleted();
  void ResetStickman();
  Routine RepulsiveBehaviour();
  Routine FleeinRoutine();

  // The agent is on a finger's path: fleeing and not being knocked back already.
  [[nodiscard]] bool CanBeKnocked() const { return isFleeing && !fleeingBlocked; }

 private:
  void FaceTarget();
  void Fall();
  void GoDownTheHole();
  void Credit();
  void LeaveField();
  void FrontCheck();
  // One step of walking: forward at walkSpeed plus the push away from the nearest neighbour.
  void MoveForward(float dt);
  void SetWalkingAnimation(bool walking);
  void StopMoving();
  void KnockIfNear(const Finger& finger, float reach, float distance);
  // A fleeing agent falling somewhere else than into the pit (nor into the moving hole).
  [[nodiscard]] bool RanOffTheField() const;
  [[nodiscard]] glm::vec3 HolePosition() const;
  // The crowd's boost mode (the pool's); all false without a pool.
  [[nodiscard]] const CrowdMode& Mode() const;
  void Unsubscribe();

  // The template's own colour, the way a texture shows under the state's tint.
  glm::vec4 lookColor_{1.0f};
  // A standing agent probes the same spots step after step; the world answers again from these
  // while nothing near them changed.
  CastMemo edgeProbeMemo_;
  CastMemo frontCheckMemo_;
  OverlapMemo repulsionMemo_;
  // The walking flag of the animator it was taken from, set several times a step.
  Animator* walkingAnimator_ = nullptr;
  bool* walkingFlag_ = nullptr;
  // The mass before fleeing raised it; 0 while the agent does not flee.
  float restingMass_ = 0.0f;
  std::uint64_t fingerDownSubscription_ = 0;
  std::uint64_t fingerHoldSubscription_ = 0;
};

}  // namespace pitfolk

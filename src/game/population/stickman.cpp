#include "game/population/stickman.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "game/events/game_events.h"
#include "game/population/pool.h"
#include "game/state/current_scene.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/animator.h"
#include "platform/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

Stickman::~Stickman() {
  Unsubscribe();
}

void Stickman::OnFirstFrame() {
  _rigidbody = gameObject().GetComponent<Rigidbody>();
  AnimatorStickman = gameObject().GetComponent<Animator>();
  _capsuleCollider = gameObject().GetComponent<Collider>();
  if (_SkinnedMeshRendererStickman != nullptr)
    lookColor_ = _SkinnedMeshRendererStickman->material.color;
  _gameState = pool != nullptr ? pool->state : nullptr;
  StartRoutine(RepulsiveBehaviour());
  Platform& p = platform();
  if (p.hasStore()) fingerProductivity = ReadKey(p.store(), save_keys::kFingerProductivity);
  Unsubscribe();
  fingerDownSubscription_ =
      p.input.Subscribe(FingerEvent::Down, [this](const Finger& f) { OnFingerDown(f); });
  fingerHoldSubscription_ =
      p.input.Subscribe(FingerEvent::Update, [this](const Finger& f) { OnFingerHold(f); });
}

// Going back to the pool stops the neighbour search; an agent put on the field again resumes it,
// or it would walk on with the push it had in its last place.
void Stickman::OnEnable() {
  if (hasStarted()) StartRoutine(RepulsiveBehaviour());
}

void Stickman::OnDestroy() {
  Unsubscribe();
}

void Stickman::Unsubscribe() {
  if (fingerDownSubscription_ == 0 && fingerHoldSubscription_ == 0) return;
  FingerInput& input = platform().input;
  input.Unsubscribe(fingerDownSubscription_);
  input.Unsubscribe(fingerHoldSubscription_);
  fingerDownSubscription_ = 0;
  fingerHoldSubscription_ = 0;
}

void Stickman::OnUpdate() {
  if (pool == nullptr || _gameState == nullptr) return;

  // Colour of the state, over the look.
  if (_SkinnedMeshRendererStickman != nullptr) {
    glm::vec4 tint = _gameState->idleColor;
    if (selected && !isFleeing) {
      tint = _gameState->clickedColor;
    } else if (isFleeing) {
      tint = fleeingColor;
    }
    _SkinnedMeshRendererStickman->material.color = lookColor_ * tint;
  }

  const float y = transform().position().y;
  if (y > kOnFieldHeight) {
    FaceTarget();
  } else if (isFleeing && RanOffTheField()) {
    // Escaped over the edge, as beyond reach: back to the pool with no reward.
    LeaveField();
    return;
  } else if (y < kGoneHeight) {
    GoDownTheHole();
  } else {
    Fall();
  }

  if (Mode().feverRunning) {
    walkSpeed = kFeverWalkSpeed;
  } else if (!isFleeing) {
    walkSpeed = kWalkSpeed;
  }

  if (isWalking) {
    Walking();
  } else {
    selected = false;
  }

  if (isFleeing && glm::distance(transform().position(), HolePosition()) > kEscapeDistance) {
    // Gone beyond reach: back to the pool with no reward.
    LeaveField();
  }
}

void Stickman::FaceTarget() {
  Transform& t = transform();
  const glm::vec3 own = t.position();
  if (isFleeing) {
    const glm::vec3 hole = HolePosition();
    t.LookAt({own.x + (own.x - hole.x), own.y, own.z + (own.z - hole.z)});
    return;
  }
  const CrowdMode& mode = Mode();
  GameObject* hole = pool != nullptr ? pool->hole : nullptr;
  GameObject* target = mode.movingHoleOut ? mode.movingHole : hole;
  if (target == nullptr) return;
  const glm::vec3 p = target->transform().position();
  t.LookAt({p.x, own.y, p.z});
}

void Stickman::Fall() {
  aboutToFall = true;
  gameObject().layer = kFallingLayer;
  if (_rigidbody != nullptr) {
    _rigidbody->SetConstraints(RigidbodyConstraints::None);
    // Added every frame of the fall, so the tumble speeds up.
    _rigidbody->AddTorque(kFallingTorque * transform().right());
  }
  if (StoredSceneIsMain(platform()) && AnimatorStickman != nullptr)
    AnimatorStickman->SetBool("isFalling", true);
}

void Stickman::GoDownTheHole() {
  Platform& p = platform();
  if (ActiveSceneIsMain(p) && pool != nullptr && pool->state != nullptr) {
    pool->state->atLeastOneKilled = 1;
  }
  if (p.hasStore()) WriteKey(p.store(), save_keys::kAtLeastOneKilled, 1);
  if (!alreadyChecked) {
    alreadyChecked = true;
    Credit();
  }
  if (isFleeing) OnFleeingCompleted();
  LeaveField();
}

void Stickman::Credit() {
  float amount = _gameState->productionBonusMultiplier;
  if (pool->state != nullptr && pool->state->fingerTouching) {
    if (pool->handUI != nullptr) pool->handUI->SetActive(false);
    const int32_t rateBonus = _gameState->numStickmanInstantiatedPerSec / 100;
    amount = _gameState->productionBonusMultiplier *
             (fingerProductivity + static_cast<float>(rateBonus));
  }
  // Truncated toward zero; a negative or non-finite amount credits nothing rather than wrapping.
  const uint64_t credit = std::isfinite(amount) && amount >= 1.0f
                              ? (amount >= 1.8e19f ? UINT64_MAX : static_cast<uint64_t>(amount))
                              : 0;
  _gameState->UpdateUI(credit);
  if (pool->events != nullptr) {
    glm::vec3 at = transform().position();
    // Where it went in: the rim of the hole it fell through.
    if (pool->hole != nullptr) at.y = pool->hole->transform().position().y;
    pool->events->agentCredited.Raise({credit, at});
  }
  platform().audio.Play(SoundCue::Pop);
}

void Stickman::LeaveField() {
  if (pool != nullptr && pool->state != nullptr) {
    std::erase(pool->state->listStickmanInGame, this);
  }
  if (pool != nullptr) {
    pool->DestroyObjectPool(this);
  } else {
    gameObject().SetActive(false);
  }
  ResetStickman();
}

void Stickman::Walking() {
  MoveForward(platform().time.deltaTime);
  SetWalkingAnimation(true);
}

void Stickman::MoveForward(float dt) {
  if (_rigidbody == nullptr) return;
  const Transform& t = transform();
  const glm::vec3 step =
      glm::normalize(t.forward()) * walkSpeed + repulsionDirection * repulsionSpeed;
  _rigidbody->MovePosition(t.position() + dt * step);
}

void Stickman::SetWalkingAnimation(bool walking) {
  if (AnimatorStickman == nullptr) return;
  if (AnimatorStickman != walkingAnimator_) {
    walkingAnimator_ = AnimatorStickman;
    walkingFlag_ = &AnimatorStickman->Bool("isWalking");
  }
  *walkingFlag_ = walking;
}

void Stickman::StopMoving() {
  if (_rigidbody == nullptr) return;
  _rigidbody->SetVelocity(glm::vec3(0.0f));
  _rigidbody->SetAngularVelocity(glm::vec3(0.0f));
}

void Stickman::ResetStickman() {
  if (_rigidbody != nullptr) {
    _rigidbody->SetVelocity(glm::vec3(0.0f));
    _rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Back from fleeing: the next time on the field it weighs what it did before.
    if (restingMass_ > 0.0f) _rigidbody->SetMass(restingMass_);
  }
  restingMass_ = 0.0f;
  aboutToFall = false;
  gameObject().layer = kAgentLayer;
  isWalking = false;
  if (_capsuleCollider != nullptr) _capsuleCollider->SetEnabled(true);
  alreadyChecked = false;
  isFleeing = false;
  selected = false;
}

bool Stickman::RanOffTheField() const {
  // The moving hole swallows by switching the collider off; that fall is a catch.
  if (_capsuleCollider != nullptr && !_capsuleCollider->enabled()) return false;
  const glm::vec3 own = transform().position();
  const glm::vec3 hole = HolePosition();
  return glm::distance(glm::vec2(own.x, own.z), glm::vec2(hole.x, hole.z)) > kPitReach;
}

const CrowdMode& Stickman::Mode() const {
  static const CrowdMode kNone;
  return pool != nullptr ? pool->mode : kNone;
}

glm::vec3 Stickman::HolePosition() const {
  const GameObject* hole = pool != nullptr ? pool->hole : nullptr;
  return hole != nullptr ? hole->transform().position() : glm::vec3(0.0f);
}

void Stickman::Describe(Report& report) const {
  // One value for every agent; the agents' own flags are summed up by their container.
  report.Field("fingerProductivity", fingerProductivity);
}

}  // namespace pitfolk

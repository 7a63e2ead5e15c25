// An agent that runs away from the hole, the finger's knock-back and the reward on going down.
#include <glm/geometric.hpp>

#include "game/events/game_events.h"
#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "platform/camera.h"
#include "platform/input/finger.h"
#include "platform/main_camera.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void Stickman::StartFleeing() {
  // Once is enough: a second start would raise the mass again and run a second routine.
  if (isFleeing) return;
  isFleeing = true;
  gameObject().layer = kFleeingLayer;
  if (_rigidbody != nullptr) {
    restingMass_ = _rigidbody->mass();
    _rigidbody->SetMass(restingMass_ * kFleeingMassFactor);
  }
  StartRoutine(FleeinRoutine());
}

void Stickman::FleeingBehavior() {
  if (fleeingBlocked) {
    SetWalkingAnimation(false);
    return;
  }
  if (_rigidbody == nullptr) return;
  const glm::vec3 own = transform().position();
  const glm::vec3 away = own - HolePosition();
  const float len = glm::length(away);
  const glm::vec3 dir = len > 0.0f ? away / len : glm::vec3(0.0f);
  _rigidbody->MovePosition(own + dir * walkSpeed * platform().time.deltaTime);
  SetWalkingAnimation(true);
}

Routine Stickman::FleeinRoutine() {
  while (isFleeing) {
    if (glm::distance(transform().position(), HolePosition()) < kFleeingStopDistance) {
      if (_rigidbody != nullptr) _rigidbody->SetVelocity(glm::vec3(0.0f));
      co_return;
    }
    co_await EndOfFrame();
  }
}

void Stickman::KnockFleeingBack(float distance) {
  fleeingBlocked = true;
  const glm::vec3 own = transform().position();
  const glm::vec3 hole = HolePosition();
  glm::vec3 dir(hole.x - own.x, 0.0f, hole.z - own.z);
  const float len = glm::length(dir);
  dir = len > 0.0f ? dir / len : glm::vec3(0.0f);
  platform()
      .tweens.Move(gameObject(), own + dir * distance, distance * kKnockSecondsPerUnit)
      .OnComplete([this] { fleeingBlocked = false; });
}

void Stickman::OnFingerDown(const Finger& finger) {
  KnockIfNear(finger, kTapKnockReach, kTapKnockDistance);
}

void Stickman::OnFingerHold(const Finger& finger) {
  KnockIfNear(finger, kHoldKnockReach, kHoldKnockDistance);
}

void Stickman::KnockIfNear(const Finger& finger, float reach, float distance) {
  // Only a fleeing agent can be pushed: test that before casting, since every agent hears
  // every finger.
  if (!CanBeKnocked() || pool == nullptr || !pool->GameHasStarted()) return;
  Platform& p = platform();
  const Camera* camera = FindMainCamera(p);
  if (camera == nullptr || !p.hasPhysics()) return;
  const Ray ray = camera->ScreenPointToRay(finger.screenPosition);
  const auto hit = p.physics().Raycast(ray.origin, ray.direction);
  if (!hit) return;
  if (glm::distance(hit->point, transform().position()) < reach) KnockFleeingBack(distance);
}

void Stickman::OnFleeingCompleted() {
  if (pool == nullptr) return;
  if (pool->fleeingAlertUI != nullptr) pool->fleeingAlertUI->SetActive(false);
  // The reward wheel opens with a respin allowed; the tutorial's pointer goes.
  if (pool->events != nullptr) pool->events->fleeingAgentCaught.Raise();
}

}  // namespace pitfolk

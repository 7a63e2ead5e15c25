/*
 * Passes settings and motion on to the body that the attached collider has in its physics world.
 * Mass, kinematic state and constraints are also stored here, so they can be set before there is a
 * world; velocities, torque and moves are not, and without a world they are dropped or read as
 * zero. Collider and Rigidbody point at each other, and Detach has to clear both ends.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

Rigidbody::~Rigidbody() {
  Detach();
}

PhysicsWorld* Rigidbody::world() const {
  return collider_ != nullptr ? collider_->world_ : nullptr;
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  if (PhysicsWorld* w = world()) {
    w->SetMass(collider_->body_, mass);
    // The world's own value is read back, so mass() reports what the body really has.
    mass_ = w->Mass(collider_->body_);
  }
}

void Rigidbody::SetKinematic(bool isKinematic) {
  isKinematic_ = isKinematic;
  if (PhysicsWorld* w = world()) {
    w->SetType(collider_->body_, isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
  }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (PhysicsWorld* w = world()) {
    w->SetFreezeRotation(collider_->body_, constraints == RigidbodyConstraints::FreezeRotation);
  }
}

glm::vec3 Rigidbody::velocity() const {
  PhysicsWorld* w = world();
  return w != nullptr ? w->Velocity(collider_->body_) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  if (PhysicsWorld* w = world()) w->SetVelocity(collider_->body_, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
  PhysicsWorld* w = world();
  return w != nullptr ? w->AngularVelocity(collider_->body_) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
  if (PhysicsWorld* w = world()) w->SetAngularVelocity(collider_->body_, velocity);
}

void Rigidbody::AddTorque(glm::vec3 torque) {
  if (PhysicsWorld* w = world()) w->AddTorque(collider_->body_, torque);
}

void Rigidbody::MovePosition(glm::vec3 position) {
  if (PhysicsWorld* w = world()) w->MovePosition(collider_->body_, position);
}

bool Rigidbody::IsSleeping() const {
  PhysicsWorld* w = world();
  return w != nullptr && w->IsSleeping(collider_->body_);
}

void Rigidbody::WakeUp() {
  if (PhysicsWorld* w = world()) w->WakeUp(collider_->body_);
}

void Rigidbody::OnEnable() {
  if (collider_ == nullptr) {
    Collider* collider = gameObject().GetComponent<Collider>();
    // A collider that already has a Rigidbody keeps it; this one then stays without a body.
    if (collider != nullptr && collider->rigidbody_ == nullptr) collider->AttachRigidbody(this);
  }
  if (PhysicsWorld* w = world()) w->SetSimulated(collider_->body_, true);
}

void Rigidbody::OnDisable() {
  // Only an inactive object stops the body; the component itself has no off switch.
  if (gameObject().activeInHierarchy()) return;
  if (PhysicsWorld* w = world()) w->SetSimulated(collider_->body_, false);
}

void Rigidbody::OnDestroy() {
  Detach();
}

void Rigidbody::Detach() {
  // OnDestroy and the destructor both come here; the second call finds no collider and does
  // nothing.
  if (collider_ == nullptr) return;
  Collider* collider = collider_;
  collider_ = nullptr;
  collider->rigidbody_ = nullptr;
  // The collider outlives the link: its body stays in the world but no longer moves.
  if (collider->world_ != nullptr) collider->world_->SetType(collider->body_, BodyType::Static);
}

}  // namespace pitfolk

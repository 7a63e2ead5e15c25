/*
 * Ties one body in the physics world to a game object. The first enable that finds physics adds
 * the body; later ones bring its scale and pose up to date and switch it back on, and destruction
 * removes it. A null world_ means there is no body yet, so setters then only store values, which
 * Register later copies into the BodyDesc. The link to a Rigidbody is held on both sides.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace pitfolk {

namespace {

BodyType TypeFor(const Rigidbody* rigidbody) {
  if (rigidbody == nullptr) return BodyType::Static;
  return rigidbody->isKinematic() ? BodyType::Kinematic : BodyType::Dynamic;
}

}  // namespace

Collider::~Collider() {
  // Does nothing after OnDestroy, because Unregister leaves both pointers null.
  Unregister();
}

void Collider::SetShape(const ShapeDesc& shape) {
  shape_ = shape;
  ApplyShape();
}

void Collider::SetCenter(glm::vec3 center) {
  shape_.center = center;
  ApplyShape();
}

void Collider::SetSize(glm::vec3 size) {
  shape_.size = size;
  ApplyShape();
}

void Collider::SetRadius(float radius) {
  shape_.radius = radius;
  ApplyShape();
}

void Collider::SetHeight(float height) {
  shape_.height = height;
  ApplyShape();
}

void Collider::ApplyShape() {
  if (world_ != nullptr) world_->SetShape(body_, shape_, scale_);
}

void Collider::SetTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  if (world_ != nullptr) world_->SetTrigger(body_, isTrigger);
}

void Collider::OnEnable() {
  if (world_ == nullptr) {
    Register();
    // Still null when the platform has no physics; the next enable tries again.
    if (world_ == nullptr) return;
  }
  // Where the object is now, whatever happened to it while switched off.
  const Transform& t = transform();
  const glm::vec3 scale = t.lossyScale();
  // Right after Register the scales match, so the shape is set again only if the object was
  // rescaled since.
  if (scale != scale_) {
    scale_ = scale;
    world_->SetShape(body_, shape_, scale_);
  }
  world_->SetPose(body_, t.position(), t.rotation());
  seenVersion_ = t.version();
  world_->SetSimulated(body_, true);
  world_->SetEnabled(body_, true);
}

void Collider::OnDisable() {
  if (world_ == nullptr) return;
  world_->SetEnabled(body_, false);
  // An inactive object holds still; a switched-off collider on an active
  // rigid body lets it fall through everything.
  if (!gameObject().activeInHierarchy()) world_->SetSimulated(body_, false);
}

void Collider::OnDestroy() {
  Unregister();
}

void Collider::Register() {
  Platform& p = platform();
  if (!p.hasPhysics()) return;
  world_ = &p.physics();
  // A rigidbody serves one collider: if two share an object, the first to register takes it and
  // the second, finding collider_ set, becomes a Static body.
  if (Rigidbody* rigidbody = gameObject().GetComponent<Rigidbody>();
      rigidbody != nullptr && rigidbody->collider_ == nullptr) {
    rigidbody_ = rigidbody;
    rigidbody->collider_ = this;
  }
  const Transform& t = transform();
  BodyDesc desc;
  desc.shape = shape_;
  desc.type = TypeFor(rigidbody_);
  desc.position = t.position();
  desc.rotation = t.rotation();
  desc.scale = scale_ = t.lossyScale();
  desc.layer = gameObject().layer;
  desc.isTrigger = isTrigger_;
  desc.user = this;
  if (rigidbody_ != nullptr) {
    desc.mass = rigidbody_->mass();
    desc.freezeRotation = rigidbody_->constraints() == RigidbodyConstraints::FreezeRotation;
  }
  body_ = world_->AddBody(desc);
  world_->BindCollider(body_, this);
  world_->SetLayerSource(body_, &gameObject().layer);
  seenVersion_ = t.version();
}

void Collider::Unregister() {
  // Clears the back pointer too, or the rigidbody would keep pointing at a destroyed collider.
  if (rigidbody_ != nullptr) {
    rigidbody_->collider_ = nullptr;
    rigidbody_ = nullptr;
  }
  if (world_ != nullptr) world_->RemoveBody(body_);
  world_ = nullptr;
  body_ = BodyId{};
}

void Collider::AttachRigidbody(Rigidbody* rigidbody) {
  rigidbody_ = rigidbody;
  rigidbody->collider_ = this;
  // Without a body the link is enough, since Register reads type, mass and constraints through
  // rigidbody_.
  if (world_ == nullptr) return;
  world_->SetMass(body_, rigidbody->mass());
  world_->SetFreezeRotation(body_,
                            rigidbody->constraints() == RigidbodyConstraints::FreezeRotation);
  world_->SetType(body_, TypeFor(rigidbody));
}

}  // namespace pitfolk

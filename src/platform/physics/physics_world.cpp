/*
 * Keeps a Bullet world behind ids that name slots, each slot holding an object's pose, settings,
 * shape and rigid body. Setters find the slot, change its record and carry it over to Bullet, the
 * change map and the cast grid; a change that affects which pairs may form takes the body out of
 * the world and puts it back. Step applies the queued moves, steps Bullet, reads the dynamic poses
 * back, writes the moved ones to their colliders' transforms and last works out which trigger
 * overlaps are new. Those results stay readable until the next accepted step.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/transform.h"

namespace pitfolk {

namespace {

// Dynamic bodies lighter than this would make the solver blow up.
constexpr float kMinMass = 1e-3f;
// Bullet's default margin rounds small boxes away to nothing.
constexpr float kBoxMargin = 0.04f;

btVector3 ToBt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
// Bullet's constructor takes w last and glm's takes it first, so the parts are passed by name in
// both directions.
btQuaternion ToBt(glm::quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Scales to unit length. A length that is not finite or is close to zero, such as that of (0, 0,
// 0, 0), gives no direction to scale, so it becomes the identity turn.
glm::quat SafeRotation(glm::quat q) {
  const float len = glm::length(q);
  if (!std::isfinite(len) || len < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return q / len;
}

// Zero and negative masses rise to kMinMass, so -5 becomes 0.001; NaN and infinity become 1. A
// dynamic body must not get mass 0, which Bullet takes to mean immovable.
float SafeMass(float mass) {
  return std::isfinite(mass) ? std::max(mass, kMinMass) : 1.0f;
}

// Bit for bit: -0 and 0 can turn into different turns.
bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  // Row by row, three numbers each: a Bullet vector has a fourth number that is no part of the
  // basis and may differ between equal turns.
  for (int row = 0; row < 3; ++row) {
    if (std::memcmp(&a[row][0], &b[row][0], 3 * sizeof(btScalar)) != 0) return false;
  }
  return true;
}
bool SameBits(const glm::quat& a, const glm::quat& b) {
  return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

bool IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Wakes the dynamic bodies whose bounds meet a region.
struct WakeCallback final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!object->isStaticOrKinematicObject()) object->activate(true);
    return true;
  }
};

}  // namespace

// Decides whether two bodies with overlapping bounds become a pair. A dynamic body pairs with
// anything enabled; two fixed or kinematic ones pair only if at least one is kinematic and at
// least one is a trigger, so a kinematic walker meets a static trigger volume but not a static
// wall. The enabled test matters because a disabled dynamic body stays in the world and must fall
// through everything.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  if (!world.BodyOf(a).enabled || !world.BodyOf(b).enabled) return false;
  if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
  return (a->isKinematicObject() || b->isKinematicObject()) &&
         (IsTriggerObject(a) || IsTriggerObject(b));
}

PhysicsWorld::Impl::Impl() {
  // The capsule and box routine is registered for both orders of the pair; this flag tells the
  // second one that its box comes first.
  boxCapsule.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
  world.setGravity(btVector3(0.0f, kGravity, 0.0f));
  // With a callback set, Bullet asks it in place of its own test of groups and masks, so the
  // groups given in AddToWorld do not decide what collides.
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  // Every pose change updates its own bounds; idle static ones need no refresh.
  world.setForceUpdateAllAabbs(false);
}

// The Bullet world holds bare pointers to rigid bodies that the slots own, so they are taken out
// while both still exist.
PhysicsWorld::Impl::~Impl() {
  for (PhysicsBody& body : bodies) {
    if (body.inWorld) world.removeRigidBody(body.rigid.get());
  }
}

// An id is good for one use of its slot: after RemoveBody the slot is not alive, and once AddBody
// fills it again its generation differs, so an old id finds null rather than the new tenant.
PhysicsBody* PhysicsWorld::Impl::Find(BodyId id) {
  if (!id.valid() || id.index >= bodies.size()) return nullptr;
  PhysicsBody& body = bodies[id.index];
  return body.alive && body.generation == id.generation ? &body : nullptr;
}

const PhysicsBody* PhysicsWorld::Impl::Find(BodyId id) const {
  return const_cast<Impl*>(this)->Find(id);
}

BodyId PhysicsWorld::Impl::IdOf(std::uint32_t index) const {
  return BodyId{index, bodies[index].generation};
}

// Relies on the slot number that AddBody stores as the user index before the body can enter the
// world.
const PhysicsBody& PhysicsWorld::Impl::BodyOf(const btCollisionObject* object) const {
  return bodies[static_cast<std::size_t>(object->getUserIndex())];
}

// Replaces the collision shape from desc and scale. The old shape is freed here, so a rigid body
// that already exists must be out of the world and be given the new one straight after, as
// SetShape does.
void PhysicsWorld::Impl::BuildShape(PhysicsBody& body) {
  body.scaled = ScaledShape::From(body.desc, body.scale);
  // The kept turned centres belong to the old shape.
  body.placeKnown = false;
  // No turn has an all-zero basis, so the next read-back is bound to work out the turn and the
  // offset again.
  body.readBasis = btMatrix3x3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  const ScaledShape& s = body.scaled;
  switch (s.kind) {
    case ShapeDesc::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      const float smallest = std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
      // The margin is at most half the smallest half extent: a unit cube gets 0.04, a slab with a
      // half height of 0.02 gets 0.01.
      box->setMargin(std::min(kBoxMargin, 0.5f * smallest));
      body.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere:
      body.shape = std::make_unique<btSphereShape>(s.radius);
      break;
    // With radius 0.5 and half height 1 the height passed is 2 * (1 - 0.5) = 1; a half height
    // equal to the radius gives 0, which is a sphere.
    case ShapeDesc::Kind::Capsule:
      // Bullet's height is between the sphere centres.
      body.shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * (s.halfHeight - s.radius));
      break;
    case ShapeDesc::Kind::Cylinder: {
      auto cylinder =
          std::make_unique<btCylinderShape>(btVector3(s.radius, s.halfHeight, s.radius));
      const float smallest = std::min(s.radius, s.halfHeight);
      cylinder->setMargin(std::min(kBoxMargin, 0.5f * smallest));
      body.shape = std::move(cylinder);
      break;
    }
    case ShapeDesc::Kind::Plane:
      body.shape = std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
      break;
  }
}

// Carries type, mass, trigger and freeze over to the rigid body. The shape must be the current
// one, since the inertia is worked out from it, and a body whose type or trigger flag changes must
// be out of the world, since the pair filter reads these flags as pairs form. A plane is forced to
// be static.
void PhysicsWorld::Impl::ApplyType(PhysicsBody& body) {
  if (body.desc.kind == ShapeDesc::Kind::Plane) body.type = BodyType::Static;
  btRigidBody& rigid = *body.rigid;
  int flags = rigid.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body.type == BodyType::Dynamic) {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    body.shape->calculateLocalInertia(body.mass, inertia);
    rigid.setMassProps(body.mass, inertia);
    rigid.setAngularFactor(body.frozen ? 0.0f : 1.0f);
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0.0f);
  } else {
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    if (body.type == BodyType::Static) {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      rigid.forceActivationState(ACTIVE_TAG);
    } else {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      // Bullet derives the velocity of a kinematic body only while it is not asleep, so it is
      // never allowed to doze off.
      rigid.forceActivationState(DISABLE_DEACTIVATION);
    }
  }
  // Written after the mass: setMassProps raises the static flag by itself for mass 0, and a
  // kinematic body must not keep it.
  rigid.setCollisionFlags(flags);
  rigid.updateInertiaTensor();
}

void PhysicsWorld::Impl::AddToWorld(PhysicsBody& body) {
  if (body.inWorld) return;
  // Without an explicit group and mask Bullet resets a dynamic body to group 1.
  int group = btBroadphaseProxy::DefaultFilter;
  if (body.type == BodyType::Static) group = btBroadphaseProxy::StaticFilter;
  if (body.type == BodyType::Kinematic) group = btBroadphaseProxy::KinematicFilter;
  world.addRigidBody(body.rigid.get(), group, btBroadphaseProxy::AllFilter);
  body.inWorld = true;
  world.RefreshBounds(*body.rigid);
  FieldDynamicsWorld::BoundsDue(*body.rigid);
  // A body coming back asleep would not even meet the volume it appears in.
  if (body.type == BodyType::Dynamic) {
    body.rigid->activate(true);
  } else {
    WakeAround(*body.rigid);
  }
  MarkChanged(body);
}

void PhysicsWorld::Impl::RemoveFromWorld(PhysicsBody& body) {
  if (!body.inWorld) return;
  // What rested on it must notice that it is gone.
  if (body.type != BodyType::Dynamic) WakeAround(*body.rigid);
  world.removeRigidBody(body.rigid.get());
  // Cleared before MarkChanged, which then marks the cells the body leaves and takes it out of the
  // grid; still set, it would file the body there again.
  body.inWorld = false;
  MarkChanged(body);
  ForgetPairs(static_cast<std::uint32_t>(body.rigid->getUserIndex()));
}

void PhysicsWorld::Impl::Readd(PhysicsBody& body) {
  RemoveFromWorld(body);
  if (body.belongsInWorld()) AddToWorld(body);
}

// Tells the change map and the cast grid where the body is now. The cells of the last marking are
// kept in the record, so both the place left and the place reached get reported, and a body that
// left the world reports just the old one. It reads the rigid body's transform, so that has to be
// placed first.
void PhysicsWorld::Impl::MarkChanged(PhysicsBody& body) {
  // Padded so the exact shapes the casts cut stay inside what is marked.
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  const bool wasMarked = body.marked;
  body.marked = body.inWorld;
  body.markPending = false;
  const auto index = static_cast<std::uint32_t>(body.rigid->getUserIndex());
  if (!body.inWorld) {
    if (wasMarked) changes.Mark(body.markedCells);
    grid.Remove(index);
    return;
  }
  const ScaledShape& s = body.scaled;
  const btTransform& t = body.rigid->getWorldTransform();
  if (s.kind == ShapeDesc::Kind::Capsule) {
    // The segment between the sphere centres, turned as the body is, plus the radius: costs
    // less than Bullet's bounds and holds only what the capsule covers.
    const btVector3 axis =
        t.getBasis().getColumn(1).absolute() * std::max(s.halfHeight - s.radius, 0.0f);
    // An upright capsule with radius 0.5 and half height 1 reaches 0.5 + 0.05 sideways and 0.5 +
    // 0.5 + 0.05 = 1.05 up and down; lying along x, it has the 1.05 on x.
    const btVector3 reach = axis + btVector3(s.radius, s.radius, s.radius) + pad;
    body.markedLo = t.getOrigin() - reach;
    body.markedHi = t.getOrigin() + reach;
  } else if (s.kind == ShapeDesc::Kind::Sphere) {
    const btVector3 reach = btVector3(s.radius, s.radius, s.radius) + pad;
    body.markedLo = t.getOrigin() - reach;
    body.markedHi = t.getOrigin() + reach;
  } else {
    body.shape->getAabb(t, body.markedLo, body.markedHi);
    body.markedLo -= pad;
    body.markedHi += pad;
  }
  const ChangeMap::Range cells = ChangeMap::RangeOf(body.markedLo, body.markedHi);
  changes.Move(wasMarked ? body.markedCells : ChangeMap::Range{}, cells);
  body.markedCells = cells;
  grid.Place(index, body.markedLo, body.markedHi);
}

// Puts the rigid body where position and rotation say. With sweep a kinematic body keeps its
// former transform as the start of a motion; without it the body jumps and pushes nothing. Without
// refreshBounds the caller must step the world next, as Step does. Sleepers are woken around the
// old place before the move and around the new one after it, so that what rested on the body falls
// and what it now touches reacts.
void PhysicsWorld::Impl::PlaceRigid(PhysicsBody& body, bool sweep, bool refreshBounds) {
  btRigidBody& rigid = *body.rigid;
  if (body.inWorld && body.type != BodyType::Dynamic) WakeAround(rigid);
  if (!body.placeKnown || !SameBits(body.rotation, body.placeRotation)) {
    body.placeKnown = true;
    body.placeRotation = body.rotation;
    body.placeBasis = btMatrix3x3(ToBt(body.rotation));
    body.placeOffset = body.rotation * body.scaled.center;
  }
  // A shape centre of (0, 1, 0) on an unturned object at (2, 0, 0) puts the rigid body at (2, 1,
  // 0); ReadBackPoses takes the same offset off again.
  const btTransform transform(body.placeBasis, ToBt(body.position + body.placeOffset));
  if (body.type == BodyType::Dynamic &&
      rigid.getWorldTransform().getBasis() == transform.getBasis()) {
    // Only moved: Bullet's own setter would work out the same turned inertia again.
    MoveWithoutTurning(rigid, transform);
  } else if (body.type == BodyType::Dynamic) {
    rigid.setCenterOfMassTransform(transform);
  } else {
    rigid.setWorldTransform(transform);
    FieldDynamicsWorld::BoundsDue(rigid);
    // A kinematic body keeps its previous transform so Bullet derives the
    // velocity that pushes what it sweeps through.
    if (!sweep) rigid.setInterpolationWorldTransform(transform);
  }
  if (body.inWorld) {
    // Bullet's step refreshes the bounds of every active body again.
    if (refreshBounds || body.type == BodyType::Static) world.RefreshBounds(rigid);
    if (body.type == BodyType::Dynamic) {
      rigid.activate(true);
    } else {
      WakeAround(rigid);
    }
  }
  // Marking now would mark the place before the step as well as the one after it, so Step settles
  // the flag once the pose is final.
  if (!refreshBounds && body.inWorld && body.type == BodyType::Dynamic) {
    body.markPending = true;
    return;
  }
  MarkChanged(body);
}

// Takes the bounds from the present transform and not from those filed in the broadphase, so it is
// right even before the filed ones are refreshed.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& object) {
  btVector3 lo;
  btVector3 hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  WakeCallback wake;
  broadphase.aabbTest(lo, hi, wake);
}

// Drops the body from the remembered overlaps, whether it is the trigger in the high half of the
// key or the other body in the low half. A body put back inside a trigger therefore counts as
// entering again, and a reused slot does not inherit pairs. The order of the rest is kept, which
// CollectTriggerEntries needs.
void PhysicsWorld::Impl::ForgetPairs(std::uint32_t index) {
  overlapping.erase(std::remove_if(overlapping.begin(), overlapping.end(),
                                   [index](std::uint64_t key) {
                                     return static_cast<std::uint32_t>(key >> 32) == index ||
                                            static_cast<std::uint32_t>(key) == index;
                                   }),
                    overlapping.end());
}

// Lists the trigger overlaps that the last step began. Each is a key with the trigger's slot in
// the high 32 bits and the other's in the low 32, so two touching triggers give two keys, one from
// each side.
void PhysicsWorld::Impl::CollectTriggerEntries() {
  entries.clear();
  scratch.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const bool aTrigger = IsTriggerObject(a);
    const bool bTrigger = IsTriggerObject(b);
    if (!aTrigger && !bTrigger) continue;
    // The pair list is bounding boxes only; a real overlap has a point at or below zero.
    bool touching = false;
    for (int c = 0; c < manifold->getNumContacts() && !touching; ++c) {
      touching = manifold->getContactPoint(c).getDistance() <= 0.0f;
    }
    if (!touching) continue;
    const auto ia = static_cast<std::uint64_t>(a->getUserIndex());
    const auto ib = static_cast<std::uint64_t>(b->getUserIndex());
    if (aTrigger) scratch.push_back(ia << 32 | ib);
    if (bTrigger) scratch.push_back(ib << 32 | ia);
  }
  // Sorted so that the new and the old list can be walked together; duplicates go because a pair
  // of bodies may have more than one manifold.
  std::sort(scratch.begin(), scratch.end());
  scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
  std::size_t old = 0;
  // Both lists ascend, so old never has to step back. With 5 and 9 remembered and 5, 7 and 9
  // found, only 7 becomes an entry.
  for (std::uint64_t key : scratch) {
    while (old < overlapping.size() && overlapping[old] < key) ++old;
    if (old < overlapping.size() && overlapping[old] == key) continue;
    entries.push_back(TriggerEntry{IdOf(static_cast<std::uint32_t>(key >> 32)),
                                   IdOf(static_cast<std::uint32_t>(key))});
  }
  // What touches now is remembered for the next step. A pair that parted is no longer in it, so
  // touching again makes a new entry.
  overlapping.swap(scratch);
}

// Copies the poses Bullet worked out into the records of the dynamic bodies, marks the change and
// adds each body that moved to the moved list, unless Step has listed it already.
void PhysicsWorld::Impl::ReadBackPoses() {
  btAlignedObjectArray<btRigidBody*>& active = world.getNonStaticRigidBodies();
  for (int i = 0; i < active.size(); ++i) {
    btRigidBody* rigid = active[i];
    // A sleeping body was not moved by the step: its pose is the one read back before.
    if (rigid->isStaticOrKinematicObject() || rigid->getActivationState() == ISLAND_SLEEPING)
      continue;
    const btVector3 spin = rigid->getAngularVelocity();
    if (spin.length2() > kMaxAngularSpeed * kMaxAngularSpeed) {
      // Shortens the spin to the cap and keeps its axis: at twice the cap it is scaled by 0.5.
      // This comes after the step, so it holds for the next one.
      rigid->setAngularVelocity(spin * (kMaxAngularSpeed / spin.length()));
    }
    PhysicsBody& body = bodies[static_cast<std::size_t>(rigid->getUserIndex())];
    const btTransform& t = rigid->getCenterOfMassTransform();
    if (!SameBits(t.getBasis(), body.readBasis)) {
      body.readBasis = t.getBasis();
      body.readRotation = ToGlm(t.getRotation());
      body.readOffset = body.readRotation * body.scaled.center;
    }
    const glm::quat rotation = body.readRotation;
    const glm::vec3 position = ToGlm(t.getOrigin()) - body.readOffset;
    // A body that is awake but ended exactly where it was is neither marked nor reported.
    if (position == body.position && rotation == body.rotation) continue;
    body.position = position;
    body.rotation = rotation;
    MarkChanged(body);
    if (!body.reportPose) moved.push_back(IdOf(static_cast<std::uint32_t>(rigid->getUserIndex())));
  }
  // The flag lasts for one step; left set, it would keep the body's later moves out of the list.
  for (BodyId id : moved) bodies[id.index].reportPose = false;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Colliders that outlive the world must not reach back into it.
  for (PhysicsBody& body : impl_->bodies) {
    if (body.alive && body.collider != nullptr) {
      body.collider->world_ = nullptr;
      body.collider->body_ = BodyId{};
    }
  }
}

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  std::uint32_t index = 0;
  if (!w.freeSlots.empty()) {
    index = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  }
  PhysicsBody& body = w.bodies[index];
  // Raised at each use of the slot so that older ids stop matching. It skips 0 when it wraps: a
  // new slot goes from 0 to 1, and the highest value goes to 1 as well.
  const std::uint32_t generation = body.generation + 1 == 0 ? 1 : body.generation + 1;
  body = PhysicsBody{};
  body.generation = generation;
  body.alive = true;
  body.desc = desc.shape;
  body.scale = Finite(desc.scale) ? desc.scale : glm::vec3(1.0f);
  body.type = desc.type;
  body.mass = SafeMass(desc.mass);
  body.layer = desc.layer;
  body.user = desc.user;
  body.trigger = desc.isTrigger;
  body.enabled = desc.enabled;
  body.frozen = desc.freezeRotation;
  body.position = Finite(desc.position) ? desc.position : glm::vec3(0.0f);
  body.rotation = SafeRotation(desc.rotation);
  w.BuildShape(body);

  // Mass 0 is just a start, since ApplyType sets the real one. There is no motion state, so poses
  // are read from the rigid body itself.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape.get());
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
  body.rigid = std::make_unique<btRigidBody>(info);
  body.rigid->setUserIndex(static_cast<int>(index));
  w.ApplyType(body);
  // Not in the world yet, so this sets the transform and wakes nobody; AddToWorld then files the
  // body with bounds that are already right.
  w.PlaceRigid(body, false);
  if (body.belongsInWorld()) w.AddToWorld(body);
  ++w.liveCount;
  return BodyId{index, generation};
}

void PhysicsWorld::RemoveBody(BodyId id) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr) return;
  w.RemoveFromWorld(*body);
  // Otherwise a queued move could reach whichever body takes the slot next.
  w.pendingMoves.erase(std::remove(w.pendingMoves.begin(), w.pendingMoves.end(), id.index),
                       w.pendingMoves.end());
  // The rigid body points at the shape, so it goes first, and both go after RemoveFromWorld, which
  // still needs them.
  body->rigid.reset();
  body->shape.reset();
  body->alive = false;
  body->layerSource = nullptr;
  body->user = nullptr;
  body->collider = nullptr;
  w.freeSlots.push_back(id.index);
  --w.liveCount;
}

bool PhysicsWorld::Contains(BodyId id) const {
  return impl_->Find(id) != nullptr;
}
std::size_t PhysicsWorld::bodyCount() const {
  return impl_->liveCount;
}

void PhysicsWorld::SetShape(BodyId id, const ShapeDesc& shape, glm::vec3 scale) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr) return;
  // Cached pair algorithms belong to the old shape: take the body out first.
  w.RemoveFromWorld(*body);
  body->desc = shape;
  body->scale = Finite(scale) ? scale : glm::vec3(1.0f);
  w.BuildShape(*body);
  // BuildShape has freed the shape the rigid body pointed at, so this must come before ApplyType
  // and PlaceRigid use it.
  body->rigid->setCollisionShape(body->shape.get());
  w.ApplyType(*body);
  w.PlaceRigid(*body, false);
  w.Readd(*body);
}

ShapeDesc PhysicsWorld::Shape(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? body->desc : ShapeDesc{};
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  // A plane keeps its type, since ApplyType would turn it back to static anyway.
  if (body == nullptr || body->type == type || body->desc.kind == ShapeDesc::Kind::Plane) return;
  w.RemoveFromWorld(*body);
  body->type = type;
  w.ApplyType(*body);
  w.PlaceRigid(*body, false);
  w.Readd(*body);
}

BodyType PhysicsWorld::Type(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? body->type : BodyType::Static;
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr || body->enabled == enabled) return;
  body->enabled = enabled;
  w.PlaceRigid(*body, false);
  // The pair filter is asked as pairs form, so the body leaves and returns to have its pairs
  // judged anew. Switched off, a static or kinematic body stays out, while a dynamic one goes back
  // in and touches nothing.
  w.Readd(*body);
}

void PhysicsWorld::SetSimulated(BodyId id, bool simulated) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr || body->simulated == simulated) return;
  body->simulated = simulated;
  // A move asked for before the object went inactive must not follow it out of the world and
  // undo the placement it gets when it comes back.
  if (!simulated) body->movePending = false;
  w.PlaceRigid(*body, false);
  w.Readd(*body);
}

bool PhysicsWorld::IsSimulated(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr && body->simulated;
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr && body->enabled;
}

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr || body->trigger == isTrigger) return;
  // The pair filter looks at the flag only when pairs form.
  w.RemoveFromWorld(*body);
  body->trigger = isTrigger;
  w.ApplyType(*body);
  w.Readd(*body);
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr && body->trigger;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
  if (PhysicsBody* body = impl_->Find(id)) {
    body->layer = layer;
    impl_->MarkChanged(*body);
  }
}

void PhysicsWorld::SetLayerSource(BodyId id, const int* layer) {
  // The pointer is kept and read each time the layer is asked for, so the number must outlive the
  // body or be replaced first; null goes back to the body's own layer.
  if (PhysicsBody* body = impl_->Find(id)) body->layerSource = layer;
}

int PhysicsWorld::Layer(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? body->currentLayer() : 0;
}

void PhysicsWorld::SetUser(BodyId id, void* user) {
  if (PhysicsBody* body = impl_->Find(id)) body->user = user;
}

void* PhysicsWorld::User(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? body->user : nullptr;
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr || !Finite(position)) return;
  body->position = position;
  body->rotation = SafeRotation(rotation);
  // A jump, not a sweep: a kinematic body placed this way gets no velocity from the distance
  // covered.
  w.PlaceRigid(*body, false);
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? body->position : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? body->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::MovePosition(BodyId id, glm::vec3 position) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr || !Finite(position)) return;
  // The slot is queued once; a further call before the step just replaces the target.
  if (!body->movePending) w.pendingMoves.push_back(id.index);
  body->movePending = true;
  body->moveTarget = position;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  Impl& w = *impl_;
  PhysicsBody* body = w.Find(id);
  if (body == nullptr) return;
  body->mass = SafeMass(mass);
  // For the other types the mass is merely stored, and SetType puts it to use when the body turns
  // dynamic.
  if (body->type == BodyType::Dynamic) w.ApplyType(*body);
}

float PhysicsWorld::Mass(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? body->mass : 0.0f;
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
  PhysicsBody* body = impl_->Find(id);
  if (body == nullptr || body->type != BodyType::Dynamic || !Finite(velocity)) return;
  body->rigid->setLinearVelocity(ToBt(velocity));
  // A zero velocity does not wake a sleeper, so stopping a resting body leaves it asleep.
  if (velocity != glm::vec3(0.0f)) body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? ToGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
  PhysicsBody* body = impl_->Find(id);
  if (body == nullptr || body->type != BodyType::Dynamic || !Finite(velocity)) return;
  body->rigid->setAngularVelocity(ToBt(velocity * (body->frozen ? 0.0f : 1.0f)));
  if (velocity != glm::vec3(0.0f)) body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr ? ToGlm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetFreezeRotation(BodyId id, bool frozen) {
  PhysicsBody* body = impl_->Find(id);
  if (body == nullptr || body->frozen == frozen) return;
  body->frozen = frozen;
  // A zero factor scales torque and impulses away; unfreezing must bring it back.
  body->rigid->setAngularFactor(frozen ? 0.0f : 1.0f);
  if (frozen) body->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  if (body->type == BodyType::Dynamic) body->rigid->activate(true);
}

bool PhysicsWorld::FreezeRotation(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr && body->frozen;
}

void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque) {
  PhysicsBody* body = impl_->Find(id);
  if (body == nullptr || body->type != BodyType::Dynamic || body->frozen || !Finite(torque)) {
    return;
  }
  // The torque's spin change over one step, added now and held to the cap: handed to the solver
  // as a torque it would turn the body up to a quarter turn in that step before the cap applies.
  btRigidBody& rigid = *body->rigid;
  // The inertia in world axes depends on the present turn, so it is refreshed before the torque is
  // put through it.
  rigid.updateInertiaTensor();
  btVector3 spin = rigid.getAngularVelocity() + (rigid.getInvInertiaTensorWorld() * ToBt(torque)) *
                                                    rigid.getAngularFactor() * kFixedStep;
  if (spin.length2() > kMaxAngularSpeed * kMaxAngularSpeed)
    spin *= kMaxAngularSpeed / spin.length();
  rigid.setAngularVelocity(spin);
  rigid.activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const PhysicsBody* body = impl_->Find(id);
  return body != nullptr && body->type == BodyType::Dynamic &&
         body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
  PhysicsBody* body = impl_->Find(id);
  if (body != nullptr && body->type == BodyType::Dynamic) body->rigid->activate(true);
}

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  // Written as a negated test so that NaN is refused too. A refused step leaves the moved list,
  // the entries and the queued moves as they were.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  w.moved.clear();
  for (std::uint32_t index : w.pendingMoves) {
    PhysicsBody& body = w.bodies[index];
    // A slot can be queued twice: SetSimulated clears the flag but not the entry, and a later move
    // adds another. The first entry clears the flag and the second is passed over here.
    if (!body.alive || !body.movePending) continue;
    body.movePending = false;
    body.position = body.moveTarget;
    // Only a kinematic body sweeps to its target and pushes what is in its way; the other types
    // jump there.
    w.PlaceRigid(body, body.type == BodyType::Kinematic, false);
    // Its object follows even if the step leaves the body just there.
    body.reportPose = true;
    w.moved.push_back(w.IdOf(index));
  }
  w.pendingMoves.clear();
  // One fixed step of exactly dt: no sub-steps, no interpolation.
  w.world.stepSimulation(dt, 1, dt);
  ++w.steps;
  w.ReadBackPoses();
  for (BodyId id : w.moved) {
    PhysicsBody& body = w.bodies[id.index];
    // Still pending only if the read-back found the body just where it was placed; otherwise
    // MarkChanged has run there and cleared it.
    if (body.markPending) w.MarkChanged(body);
    if (body.collider == nullptr) continue;
    Transform& t = body.collider->transform();
    t.SetPosition(body.position);
    t.SetRotation(body.rotation);
    // Read after both writes, so the version kept is the one that includes them.
    body.collider->seenVersion_ = t.version();
  }
  w.CollectTriggerEntries();
}

std::uint64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

const std::vector<TriggerEntry>& PhysicsWorld::triggerEntries() const {
  // The list itself, not a copy: the next accepted step empties and refills it, so a caller who
  // needs it for longer must copy it.
  return impl_->entries;
}

const std::vector<BodyId>& PhysicsWorld::movedBodies() const {
  return impl_->moved;
}

}  // namespace pitfolk

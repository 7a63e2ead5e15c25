#include "platform/physics/touch_islands.h"

#include <new>

namespace pitfolk {

void MoveWithoutTurning(btRigidBody& body, const btTransform& to) {
  // What Bullet's setCenterOfMassTransform does for a dynamic body, less the turned inertia,
  // which only a new basis would change.
  body.setInterpolationWorldTransform(to);
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  body.setWorldTransform(to);
}

void TouchIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  // Numbered as Bullet numbers them: dynamic bodies only, in the world's order.
  int index = 0;
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* object = objects[i];
    if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
    object->setCompanionId(-1);
    object->setHitFraction(1.0f);
  }
  initUnionFind(index);
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (!a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
    bool touching = false;
    for (int c = 0; c < manifold->getNumContacts() && !touching; ++c) {
      touching = manifold->getContactPoint(c).getDistance() <= 0.0f;
    }
    if (touching) getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
  }
}

FieldDynamicsWorld::FieldDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The base made its own manager and frees whatever it holds at the end the same way.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  void* memory = btAlignedAlloc(sizeof(TouchIslands), 16);
  m_islandManager = new (memory) TouchIslands();
}

void FieldDynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!object->isActive()) continue;
    if (object->isStaticOrKinematicObject()) {
      // Only placing moves it: unplaced, Bullet would hand the broadphase what it has.
      if (object->getUserIndex2() != kBoundsDue) continue;
      object->setUserIndex2(0);
      updateSingleAabb(object);
      continue;
    }
    RefreshBounds(*object);
  }
}

void FieldDynamicsWorld::RefreshBounds(btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (object.isStaticOrKinematicObject() || shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
      object.getInternalType() != btCollisionObject::CO_RIGID_BODY) {
    updateSingleAabb(&object);
    return;
  }
  // As Bullet's updateSingleAabb, step by step.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  const auto& capsule = static_cast<const btCapsuleShape&>(*shape);
  btVector3 lo;
  btVector3 hi;
  CapsuleBounds(capsule, object.getWorldTransform(), lo, hi);
  lo -= threshold;
  hi += threshold;
  if (getDispatchInfo().m_useContinuous) {
    btVector3 lo2;
    btVector3 hi2;
    CapsuleBounds(capsule, object.getInterpolationWorldTransform(), lo2, hi2);
    lo2 -= threshold;
    hi2 += threshold;
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  // Bounds this large stop the body, with Bullet's own report.
  if (!((hi - lo).length2() < btScalar(1e12))) {
    updateSingleAabb(&object);
    return;
  }
  m_broadphasePairCache->setAabb(object.getBroadphaseHandle(), lo, hi, m_dispatcher1);
}

void FieldDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  // As Bullet's own, but a sleeping body has no velocity to damp or integrate; the prediction
  // only feeds the bounds and the solver of awake bodies.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    Damp(*body, timeStep);
    const bool spins = Spins(*body);
    if (spins) {
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    } else {
      body->getInterpolationWorldTransform() = Moved(*body, timeStep);
    }
    // The solver's gyroscopic term is exactly zero without spin, and a body whose rotation is
    // frozen never gains any: skip it for those. The solver reads the flag after this.
    int flags = body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (spins) flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body->setFlags(flags);
  }
}

void FieldDynamicsWorld::integrateTransforms(btScalar timeStep) {
  if (AnyContinuous() || getApplySpeculativeContactRestitution()) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.0f);
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    if (Spins(*body)) {
      btTransform predicted;
      body->predictIntegratedTransform(timeStep, predicted);
      body->proceedToTransform(predicted);
      continue;
    }
    // Only moved: its turn and so its turned inertia stay as they are.
    MoveWithoutTurning(*body, Moved(*body, timeStep));
  }
}

void FieldDynamicsWorld::Damp(btRigidBody& body, btScalar timeStep) {
  btVector3 linear = body.getLinearVelocity();
  linear *= DampingFactor(body.getLinearDamping(), timeStep, 0);
  btVector3 angular = body.getAngularVelocity();
  angular *= DampingFactor(body.getAngularDamping(), timeStep, 1);
  body.setLinearVelocity(linear);
  body.setAngularVelocity(angular);
}

btScalar FieldDynamicsWorld::DampingFactor(btScalar damping, btScalar timeStep, int which) {
  // Bodies share a few dampings and every step is as long as the last.
  if (damping != dampingOf_[which] || timeStep != dampingStep_[which]) {
    dampingOf_[which] = damping;
    dampingStep_[which] = timeStep;
    dampingFactor_[which] = btPow(btScalar(1) - damping, timeStep);
  }
  return dampingFactor_[which];
}

bool FieldDynamicsWorld::AnyContinuous() const {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f) return true;
  }
  return false;
}

bool FieldDynamicsWorld::Spins(const btRigidBody& body) {
  const btVector3& spin = body.getAngularVelocity();
  return spin.x() != 0.0f || spin.y() != 0.0f || spin.z() != 0.0f;
}

btTransform FieldDynamicsWorld::Moved(const btRigidBody& body, btScalar timeStep) {
  btTransform moved = body.getWorldTransform();
  moved.setOrigin(moved.getOrigin() + body.getLinearVelocity() * timeStep);
  return moved;
}

void FieldDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  // Bullet's own predicts every awake body's motion only to compare it with a continuous
  // collision threshold; with no body asking for that, the answer is known.
  if (AnyContinuous()) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
}

}  // namespace pitfolk

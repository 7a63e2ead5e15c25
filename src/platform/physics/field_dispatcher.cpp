#include "platform/physics/field_dispatcher.h"

#include <typeinfo>

#include "platform/physics/contact_writer.h"

namespace pitfolk {

void FieldDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                const btDispatcherInfo& info,
                                                btDispatcher* dispatcher) {
  // Bullet's own pass for a near callback, a pair order or a pair cache of another kind.
  if (getNearCallback() != &btCollisionDispatcher::defaultNearCallback ||
      info.m_deterministicOverlappingPairs ||
      typeid(*pairCache) != typeid(btHashedOverlappingPairCache)) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    return;
  }
  // A test never removes a pair; the size is read again all the same, as Bullet's loop does.
  btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) Collide(pairs[i], info);
}

void FieldDispatcher::Collide(btBroadphasePair& pair, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // As needsCollision: a pair of sleepers, or one that must not collide, is left alone.
  if (!a->isActive() && !b->isActive()) return;
  if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return;

  const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(),
                                       -1, -1);
  const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(),
                                       -1, -1);
  if (pair.m_algorithm == nullptr) {
    pair.m_algorithm = findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (pair.m_algorithm == nullptr) return;
  }
  FieldManifoldResult result(&wrapA, &wrapB);
  if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
    pair.m_algorithm->processCollision(&wrapA, &wrapB, info, &result);
    return;
  }
  const btScalar toi = pair.m_algorithm->calculateTimeOfImpact(a, b, info, &result);
  if (info.m_timeOfImpact > toi) info.m_timeOfImpact = toi;
}

}  // namespace pitfolk

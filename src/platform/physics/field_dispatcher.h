#pragma once
// The collision dispatcher with its pair pass done in one loop over the pair cache: Bullet's
// own goes through a callback object and a near callback for every pair of every step, each
// asking through further calls whether the pair needs a test. The same pairs are tested in the
// same order with the same wrappers and results (private to platform/physics).
#include <btBulletDynamicsCommon.h>

namespace pitfolk {

class FieldDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

 private:
  void Collide(btBroadphasePair& pair, const btDispatcherInfo& info);
};

}  // namespace pitfolk

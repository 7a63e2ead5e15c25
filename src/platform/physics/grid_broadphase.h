#pragma once
// Bullet's broadphase, on the same grid seen from above as the queries: it keeps the pairs of
// bodies whose bounds overlap. Bullet's own trees re-file a walking body every other step and
// search both trees for its new pairs; here a body whose bounds changed looks at the few bodies
// of its cells, and a pair is dropped as soon as the two bounds part (private to
// platform/physics).
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/cast_grid.h"

namespace pitfolk {

class GridBroadphase final : public btBroadphaseInterface {
 public:
  GridBroadphase();
  ~GridBroadphase() override;
  GridBroadphase(const GridBroadphase&) = delete;
  GridBroadphase& operator=(const GridBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
  [[nodiscard]] const btOverlappingPairCache* getOverlappingPairCache() const override {
    return pairs_.get();
  }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

 private:
  struct Proxy final : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    std::uint32_t slot = 0;
    bool moved = false;
    // Came after the last pairing: it has no pairs yet.
    bool fresh = true;
    // Its bounds at the last pairing.
    btVector3 pairedLo{0.0f, 0.0f, 0.0f};
    btVector3 pairedHi{0.0f, 0.0f, 0.0f};
  };

  void Moved(Proxy& proxy);
  // Hands each live proxy whose bounds meet [lo, hi] to visit.
  template <class Visit>
  void ForEachOverlapping(const btVector3& lo, const btVector3& hi, Visit&& visit);

  std::unique_ptr<btHashedOverlappingPairCache> pairs_;
  // By slot, side by side (a deque keeps them where they are as it grows).
  std::deque<Proxy> proxies_;
  std::vector<Proxy*> bySlot_;      // the same, found without the deque's arithmetic
  std::vector<std::uint8_t> live_;  // by slot
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> moved_;  // slots whose bounds changed since the last pairing
  std::vector<std::uint8_t> paired_;  // by slot: its new pairs are looked for in this pass
  std::vector<btBroadphasePair> stale_;
  CastGrid grid_;
  int nextId_ = 0;
  btVector3 lo_{0.0f, 0.0f, 0.0f};
  btVector3 hi_{0.0f, 0.0f, 0.0f};
};

}  // namespace pitfolk

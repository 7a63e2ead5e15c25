#include "platform/physics/grid_broadphase.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <glm/vec3.hpp>

namespace pitfolk {

namespace {

glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}

bool Overlap(const btVector3& lo1, const btVector3& hi1, const btVector3& lo2,
             const btVector3& hi2) {
#if defined(__SSE2__)
  // The same six comparisons side by side (the fourth lane is left out).
  const __m128 below = _mm_cmple_ps(_mm_loadu_ps(&lo1[0]), _mm_loadu_ps(&hi2[0]));
  const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(&hi1[0]), _mm_loadu_ps(&lo2[0]));
  return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
#else
  return lo1.x() <= hi2.x() && hi1.x() >= lo2.x() && lo1.y() <= hi2.y() && hi1.y() >= lo2.y() &&
         lo1.z() <= hi2.z() && hi1.z() >= lo2.z();
#endif
}

// btVector3's ==, setMin and setMax as the scalar build does them, all four lanes, side by side
// where there is SSE (min and max take Bullet's order of operands: a NaN or a tie keeps a).
bool Same(const btVector3& a, const btVector3& b) {
#if defined(__SSE2__)
  return _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(&a[0]), _mm_loadu_ps(&b[0]))) == 0xf;
#else
  return a == b;
#endif
}
void Lower(btVector3& a, const btVector3& b) {
#if defined(__SSE2__)
  _mm_storeu_ps(&a[0], _mm_min_ps(_mm_loadu_ps(&b[0]), _mm_loadu_ps(&a[0])));
#else
  a.setMin(b);
#endif
}
void Raise(btVector3& a, const btVector3& b) {
#if defined(__SSE2__)
  _mm_storeu_ps(&a[0], _mm_max_ps(_mm_loadu_ps(&b[0]), _mm_loadu_ps(&a[0])));
#else
  a.setMax(b);
#endif
}

}  // namespace

GridBroadphase::GridBroadphase() : pairs_(std::make_unique<btHashedOverlappingPairCache>()) {}

GridBroadphase::~GridBroadphase() = default;

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int /*shapeType*/, void* userPtr,
                                               int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* /*dispatcher*/) {
  std::uint32_t slot = 0;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(proxies_.size());
    bySlot_.push_back(&proxies_.emplace_back());
    live_.push_back(0);
    paired_.push_back(0);
  }
  Proxy& proxy = *bySlot_[slot];
  proxy = Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  // The pair cache orders and hashes pairs by this id: never given twice.
  proxy.m_uniqueId = ++nextId_;
  proxy.slot = slot;
  live_[slot] = 1;
  grid_.Place(slot, aabbMin, aabbMax);
  Moved(proxy);
  if (grid_.placedCount() == 1) {
    lo_ = aabbMin;
    hi_ = aabbMax;
  } else {
    Lower(lo_, aabbMin);
    Raise(hi_, aabbMax);
  }
  return &proxy;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(absProxy);
  pairs_->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  const std::uint32_t slot = proxy->slot;
  grid_.Remove(slot);
  if (proxy->moved) moved_.erase(std::find(moved_.begin(), moved_.end(), slot));
  proxy->moved = false;
  proxy->m_clientObject = nullptr;
  live_[slot] = 0;
  freeSlots_.push_back(slot);
}

void GridBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
  auto* proxy = static_cast<Proxy*>(absProxy);
  // Bullet refreshes every awake body's bounds each step; unchanged bounds make no new pair.
  if (Same(proxy->m_aabbMin, aabbMin) && Same(proxy->m_aabbMax, aabbMax)) return;
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  grid_.Place(proxy->slot, aabbMin, aabbMax);
  Moved(*proxy);
  Lower(lo_, aabbMin);
  Raise(hi_, aabbMax);
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                             btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void GridBroadphase::Moved(Proxy& proxy) {
  if (proxy.moved) return;
  proxy.moved = true;
  moved_.push_back(proxy.slot);
}

template <class Visit>
void GridBroadphase::ForEachOverlapping(const btVector3& lo, const btVector3& hi, Visit&& visit) {
  // The grid keeps every proxy's bounds side by side: only a proxy that overlaps is read.
  grid_.ForEachNear(ToGlm(lo), ToGlm(hi), [&](std::uint32_t slot) {
    const btVector3* box = grid_.bounds(slot);
    if (Overlap(lo, hi, box[0], box[1])) visit(*bySlot_[slot]);
  });
}

void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
  // Every proxy whose bounds meet the ray's box (grown by the cast shape's); the callback cuts
  // the exact shapes.
  btVector3 lo = rayFrom;
  btVector3 hi = rayFrom;
  lo.setMin(rayTo);
  hi.setMax(rayTo);
  ForEachOverlapping(lo + aabbMin, hi + aabbMax, [&](Proxy& p) { callback.process(&p); });
}

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
  ForEachOverlapping(aabbMin, aabbMax, [&](Proxy& p) { callback.process(&p); });
}

void GridBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // New pairs: each moved proxy against what its bounds meet now. Two moved proxies meet once.
  // Two whose bounds met at the last pairing already are a pair, or were kept apart by the
  // filter, whose answer only changes for a body taken out and put back (a fresh proxy).
  for (std::uint32_t slot : moved_) {
    Proxy& proxy = *bySlot_[slot];
    const btVector3* box = grid_.bounds(slot);
    ForEachOverlapping(box[0], box[1], [&](Proxy& other) {
      if (&other == &proxy || paired_[other.slot] != 0) return;
      if (!proxy.fresh && !other.fresh &&
          Overlap(proxy.pairedLo, proxy.pairedHi, other.pairedLo, other.pairedHi)) {
        return;
      }
      pairs_->addOverlappingPair(&proxy, &other);
    });
    paired_[slot] = 1;
  }
  // Pairs whose bounds have parted, of which one side moved.
  stale_.clear();
  const btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
  if (!moved_.empty()) {
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& pair = pairs[i];
      const auto* a = static_cast<const Proxy*>(pair.m_pProxy0);
      const auto* b = static_cast<const Proxy*>(pair.m_pProxy1);
      if (!a->moved && !b->moved) continue;
      const btVector3* boxA = grid_.bounds(a->slot);
      const btVector3* boxB = grid_.bounds(b->slot);
      if (!Overlap(boxA[0], boxA[1], boxB[0], boxB[1])) stale_.push_back(pair);
    }
  }
  for (const btBroadphasePair& pair : stale_) {
    pairs_->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
  }
  for (std::uint32_t slot : moved_) {
    Proxy& proxy = *bySlot_[slot];
    proxy.moved = false;
    proxy.fresh = false;
    proxy.pairedLo = proxy.m_aabbMin;
    proxy.pairedHi = proxy.m_aabbMax;
    paired_[slot] = 0;
  }
  moved_.clear();
  // The world's bounds shrink back to what is there now.
  bool first = true;
  for (std::uint32_t slot = 0; slot < live_.size(); ++slot) {
    if (live_[slot] == 0) continue;
    const btVector3* box = grid_.bounds(slot);
    if (first) {
      lo_ = box[0];
      hi_ = box[1];
      first = false;
    } else {
      Lower(lo_, box[0]);
      Raise(hi_, box[1]);
    }
  }
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  if (grid_.placedCount() == 0) {
    aabbMin = btVector3(0.0f, 0.0f, 0.0f);
    aabbMax = btVector3(0.0f, 0.0f, 0.0f);
    return;
  }
  aabbMin = lo_;
  aabbMax = hi_;
}

}  // namespace pitfolk

#include "platform/physics/internal/IndexedPairCache.h"

#include <algorithm>

namespace platform {

std::vector<btBroadphaseProxy*>& IndexedPairCache::PartnersOf(const btBroadphaseProxy& proxy) {
  return m_Partners[proxy.m_uniqueId];
}

int IndexedPairCache::PairCountOf(const btBroadphaseProxy& proxy) const {
  auto it = m_Partners.find(proxy.m_uniqueId);
  return it == m_Partners.end() ? 0 : static_cast<int>(it->second.size());
}

int IndexedPairCache::IndexOf(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  const btBroadphasePair* pair = findPair(a, b);
  return pair ? static_cast<int>(pair - getOverlappingPairArrayPtr()) : -1;
}

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() > before) {
    PartnersOf(*proxy0).push_back(proxy1);
    PartnersOf(*proxy1).push_back(proxy0);
  }
  return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() < before) {
    std::vector<btBroadphaseProxy*>& a = PartnersOf(*proxy0);
    std::vector<btBroadphaseProxy*>& b = PartnersOf(*proxy1);
    if (auto it = std::find(a.begin(), a.end(), proxy1); it != a.end()) a.erase(it);
    if (auto it = std::find(b.begin(), b.end(), proxy0); it != b.end()) b.erase(it);
  }
  return info;
}

// Bullet's walk removes the matching pair at the lowest place in the array, then looks at
// that place again (the last pair was moved into it): the same as always taking the pair
// now lowest in the array.
void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::vector<btBroadphaseProxy*>& partners = PartnersOf(*proxy);
  while (!partners.empty()) {
    btBroadphaseProxy* lowest = nullptr;
    int at = -1;
    for (btBroadphaseProxy* p : partners) {
      const int i = IndexOf(proxy, p);
      if (i >= 0 && (at < 0 || i < at)) {
        lowest = p;
        at = i;
      }
    }
    if (!lowest) break;  // only partners without a pair are left: nothing to remove
    removeOverlappingPair(proxy, lowest, dispatcher);
  }
  m_Partners.erase(proxy->m_uniqueId);  // the proxy is going
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  m_Scratch.clear();
  for (btBroadphaseProxy* p : PartnersOf(*proxy))
    if (const int i = IndexOf(proxy, p); i >= 0) m_Scratch.emplace_back(i, p);
  std::sort(m_Scratch.begin(), m_Scratch.end());
  for (const auto& [i, p] : m_Scratch) cleanOverlappingPair(getOverlappingPairArray()[i], dispatcher);
}

}  // namespace platform

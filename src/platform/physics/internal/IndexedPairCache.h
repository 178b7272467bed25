#pragma once
// The broadphase's pair cache, with each proxy's partners listed. Bullet finds the pairs of
// a proxy that leaves the world by walking every pair in the cache, twice per body; in a
// crowd where puppets change modes (each change takes a dozen bodies out and puts them back)
// that walk grows with the square of the crowd. Here it visits only the proxy's own pairs,
// and in the order Bullet's walk would, so the manifolds come and go in the same order.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <unordered_map>
#include <vector>

namespace platform {

class IndexedPairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  /// Pairs the proxy is in (its partners), as listed.
  int PairCountOf(const btBroadphaseProxy& proxy) const;

 private:
  std::vector<btBroadphaseProxy*>& PartnersOf(const btBroadphaseProxy& proxy);
  int IndexOf(btBroadphaseProxy* a, btBroadphaseProxy* b);

  // By proxy id (unique for the broadphase's life; a proxy's entry goes with it).
  std::unordered_map<int, std::vector<btBroadphaseProxy*>> m_Partners;
  std::vector<std::pair<int, btBroadphaseProxy*>> m_Scratch;
};

}  // namespace platform

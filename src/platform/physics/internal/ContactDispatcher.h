#pragma once
// The world's collision dispatcher. A trigger only needs to know whether it overlaps
// something, so its convex pairs skip contact generation (and the penetration solve that a
// body deep inside a trigger volume costs every step). A manifold that goes is taken off
// the lists of its bodies' manifolds. A pair whose bodies' boxes of this step are apart is
// not tested at all, nor a pair of solids that both do not move by themselves (static or
// kinematic: neither the solver nor a listener hears of their contact).
#include <btBulletCollisionCommon.h>

#include <vector>

namespace platform {

class ContactDispatcher : public btCollisionDispatcher {
 public:
  explicit ContactDispatcher(btCollisionConfiguration* config);

  void releaseManifold(btPersistentManifold* manifold) override;

  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;

  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

 private:
  struct NearPair {
    int id0, id1;
    int index;
  };
  std::vector<NearPair> m_Near;  // kept between steps for its capacity
};

}  // namespace platform

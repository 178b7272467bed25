#pragma once
// The world's collision dispatcher. A trigger only needs to know whether it overlaps
// something, so its convex pairs skip contact generation (and the penetration solve that a
// body deep inside a trigger volume costs every step). It counts released manifolds, so
// that pointers to manifolds kept since the last step are known to be still good.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace platform {

class ContactDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  void releaseManifold(btPersistentManifold* manifold) override;
  uint64_t releases() const { return m_Releases; }

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;

 private:
  uint64_t m_Releases = 0;
};

}  // namespace platform

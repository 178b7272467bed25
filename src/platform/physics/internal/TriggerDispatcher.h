#pragma once
// The world's collision dispatcher: a trigger only needs to know whether it overlaps
// something, so its convex pairs skip contact generation (and the penetration solve that a
// body deep inside a trigger volume costs every step).
#include <btBulletCollisionCommon.h>

namespace platform {

class TriggerDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;
};

}  // namespace platform

#pragma once
// The Bullet world the module steps.
#include <btBulletDynamicsCommon.h>

namespace platform {

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// Bullet keeps the swept bodies' predictive manifolds until the next step begins, even
  /// when what they point at leaves the world or is destroyed meanwhile; the module lets
  /// them go once the step's contacts have been delivered, so none outlives its objects.
  void ReleasePredictiveContacts() { releasePredictiveContacts(); }

  /// No dynamic body moves faster than these (m/s, rad/s), whatever struck it.
  float maxSpeed = 50.0f;
  float maxAngularSpeed = 90.0f;

 protected:
  /// Holds every dynamic body to the speed limits after the solver and before it moves.
  void integrateTransforms(btScalar timeStep) override;
};

}  // namespace platform

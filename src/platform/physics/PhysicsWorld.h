#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Engine;
class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

/// The physics service (`engine.Service<PhysicsWorld>()`): a Bullet world stepped once per
/// fixed step (1/60 s of scaled time), the 32×32 layer collision matrix and the queries.
/// After each step dynamic bodies write their poses, then trigger enter/exit and collision
/// enter are delivered in a fixed order to the components of both objects (and of each
/// collider's body object). The same scene stepped the same way gives identical results.
///
/// Contacts: a pair starts at a touching point (distance <= 0) and lasts while Bullet keeps
/// a point for it (it drops them about 2 cm apart), so resting contacts do not re-enter;
/// exits come a step or so after the shapes part. Only pairs with at least one Rigidbody
/// (dynamic or kinematic) are tested: static geometry never touches static triggers.
/// Collision enter needs a dynamic body on one side. A body's solid colliders use the
/// layer of the body's object; a trigger collider uses its own object's layer.
class PhysicsWorld : public Subsystem {
 public:
  /// A layer mask with every layer set.
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  /// A service of the engine (Engine::Service<PhysicsWorld>()); owns the Bullet world.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;

  /// World gravity in m/s² (default (0, −9.81, 0)).
  Vec3 gravity() const;
  void SetGravity(const Vec3& gravity);

  /// Speed limits every dynamic body is held to in each step (50 m/s and 90 rad/s by
  /// default): a blow the solver got wrong ends in a fast tumble, never a flight off the
  /// world. Past a quarter turn a step contacts are no longer found where a body really
  /// went (a limb snapped back by its joint limit reaches 110 rad/s for a step).
  /// Values that are not positive leave a limit as it is.
  float maxSpeed() const;
  float maxAngularSpeed() const;
  void SetSpeedLimits(float linear, float angular);

  /// Whether objects on layers a and b collide (and touch triggers). All pairs do by default.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  /// Bit i set when `layer` collides with layer i.
  uint32_t LayerCollisionMask(int layer) const;

  /// How a query runs.
  struct QueryOptions {
    bool hitTriggers = false;
    /// Leaves out one body and its colliders (e.g. the caster's own).
    const Rigidbody* ignore = nullptr;
    /// Push transforms moved in code into the world first. Probes that run every fixed
    /// step may skip it and see the world as of the last step (one step old at most).
    bool syncTransforms = true;
  };

  /// Closest hit along the ray within maxDistance on the layers of layerMask.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& out,
               bool hitTriggers = false, const Rigidbody* ignore = nullptr);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& out,
               const QueryOptions& options);
  /// Sweeps a sphere; a shape the sphere already overlaps at the start may be reported at
  /// distance 0 or not at all.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t layerMask,
                  RaycastHit& out, bool hitTriggers = false, const Rigidbody* ignore = nullptr);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t layerMask,
                  RaycastHit& out, const QueryOptions& options);
  /// Colliders overlapping the sphere, in the world's fixed order.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, bool hitTriggers = false);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                       const QueryOptions& options);

  /// Pushes transforms moved in code into the bodies now (the step and queries do this).
  void SyncTransforms();

  /// Internal: the Bullet side (see internal/BulletAccess.h).
  PhysicsWorldImpl& impl() { return *m_Impl; }

 private:
  std::unique_ptr<PhysicsWorldImpl> m_Impl;
};

}  // namespace platform

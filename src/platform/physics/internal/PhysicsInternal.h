#pragma once
// Bookkeeping shared by the physics module's .cpp files.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/ContactDispatcher.h"
#include "platform/physics/internal/DynamicsWorld.h"
#include "platform/physics/internal/IndexedPairCache.h"

namespace platform {

class Engine;

/// User pointer of every btCollisionObject the module creates.
struct ObjectInfo {
  Rigidbody* body = nullptr;     // the body this object is or belongs to
  Collider* collider = nullptr;  // set for single-collider objects (static, trigger)
  // A group's object: child i is the shape of children[i]'s body (`body` is the first).
  const std::vector<Collider*>* children = nullptr;
};

struct BodyGroup;

struct ColliderBinding {
  explicit ColliderBinding(Collider* c) : owner(c) {}
  Collider* owner;
  PhysicsWorld* world = nullptr;  // set while registered
  uint64_t sequence = 0;          // registration order: fixed delivery order
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionObject> object;  // own object (static geometry or a trigger)
  ObjectInfo info;
  Rigidbody* body = nullptr;  // owning body while registered
  bool inBodyShape = false;   // a child of the body's shape (solid collider on a body)
  uint64_t syncedVersion = 0;
  btTransform localInBody = btTransform::getIdentity();
  Vec3 builtScale{0.0f};
  int builtLayer = -1;
  bool shapeDirty = true;
  bool builtOnBody = false;   // meshes on bodies are built as hulls
  bool triggerAwake = false;  // listed in awakeTriggers
};

struct BodyBinding {
  explicit BodyBinding(Rigidbody* r);
  Rigidbody* owner;
  PhysicsWorld* world = nullptr;  // set while registered
  uint64_t sequence = 0;
  bool wasRegistered = false;
  PhysicsWorld* constraintWorld = nullptr;  // a world holding constraints on this body
  std::vector<uint64_t> joints;             // ids of those constraints, oldest first
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> body;
  ObjectInfo info;
  std::vector<Collider*> solids;  // in child order
  std::vector<Collider*> triggers;
  bool usesCompound = false;
  // A body whose one collider sits off the object's origin uses that shape directly, with
  // the Bullet body at the shape's centre: this is the offset, in the object's frame.
  btVector3 shapeOffset{0, 0, 0};
  uint64_t syncedVersion = 0;
  int layer = 0;
  int depth = 0;
  bool swept = false;                                  // continuous collision as last applied
  bool contactsCurrent = false;                        // the manifolds still hold where the body was last stepped
  std::vector<const btPersistentManifold*> manifolds;  // its manifolds since the last step
  BodyGroup* group = nullptr;                          // standing in the world through a group's object
  Vec3 preLinear{0.0f};
  Vec3 preAngular{0.0f};
  float peakSpeed = 0.0f;  // the highest speed a step gave it, before the world's limit
};

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
// A manifold point as the contact reports it, seen from body 0 (`fromBody0`) or body 1.
inline ContactPoint ContactPointOf(const btManifoldPoint& p, bool fromBody0) {
  const Vec3 towards0 = FromBt(p.m_normalWorldOnB);
  return {(FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f, fromBody0 ? towards0 : -towards0,
          p.getDistance()};
}
// Within 0.1 mm and ~0.1°: recomputing a child's offset from world poses far from the
// origin must not count as a move.
inline bool NearlyEqualPose(const btTransform& a, const btTransform& b) {
  const btScalar d = a.getRotation().dot(b.getRotation());
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f && (d > 1.0f - 1e-6f || d < -1.0f + 1e-6f);
}

using PhysicsCallbackId = uint64_t;
using ConstraintId = uint64_t;

/// Kinematic bodies in the world as one object: their own Bullet bodies are out of it, and a
/// compound of their shapes, posed from theirs at every sync, takes their place.
struct BodyGroup {
  std::vector<Rigidbody*> members;   // child i is members[i]'s shape
  std::vector<Collider*> colliders;  // the collider of child i
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> object;
  ObjectInfo info;
  bool moved = true;  // a member moved since the compound was last posed
};

/// The module's bookkeeping behind a body's own Bullet object (nullptr for foreign and fixed
/// bodies, and for the objects of colliders that are not the body itself).
inline BodyBinding* BindingOf(const btCollisionObject& object) {
  const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
  return info && info->body && info->body->binding().body.get() == &object ? &info->body->binding() : nullptr;
}

/// Bullet pose of a body whose object has this world pose.
inline btTransform BodyPose(const BodyBinding& b, const Vec3& p, const Quat& q) {
  btTransform t = ToBt(p, q);
  t.setOrigin(t.getOrigin() + t.getBasis() * b.shapeOffset);
  return t;
}
/// World pose of the object, from its body's Bullet pose.
inline void ObjectPose(const BodyBinding& b, Vec3& p, Quat& q) {
  const btTransform& w = b.body->getWorldTransform();
  p = FromBt(w.getOrigin() - w.getBasis() * b.shapeOffset);
  q = FromBt(w.getRotation());
}

/// The Bullet world and the module's registries. Everything is kept in vectors in
/// registration order (never pointer-keyed maps) so that runs are reproducible.
struct PhysicsWorldImpl {
  explicit PhysicsWorldImpl(PhysicsWorld& owner);
  ~PhysicsWorldImpl();

  // Registration (called from the components' OnEnable/OnDisable/OnDestroy).
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& r);
  void Unregister(Rigidbody& r);
  void Forget(Rigidbody& r);  // the component is being destroyed: drop its constraints
  void ShapeChanged(Collider& c);
  void BodyFlagsChanged(Rigidbody& r);  // kinematic, mass, gravity, locks…
  void RefreshFilters();                // the layer matrix changed

  // Stepping.
  void Sync(bool beforeStep = false);
  void Step(float dt);
  void WritePoses();
  void ProcessContacts();
  bool StillNear(const Collider& a, const Collider& b);

  // Pieces.
  void BuildShape(Collider& c);
  void Attach(Collider& c, bool rebuildBody = true);
  void Detach(Collider& c, bool rebuildBody = true);
  void RebuildBodyShape(Rigidbody& r);
  void ApplyBodyFlags(Rigidbody& r);
  void ApplyContinuous(Rigidbody& r);
  /// After colliders came or went: the thinnest obstacle and every swept body's threshold.
  void RefreshContinuous();
  void AddBodyToWorld(Rigidbody& r);
  void RemoveBodyFromWorld(Rigidbody& r);
  /// Wakes the dynamic bodies in contact with `o`.
  void WakeTouching(const btCollisionObject& o);
  /// A trigger that moved or came in meets what sleeps around it in the next step.
  void WakeTrigger(Collider& c);
  /// Triggers nothing moved since the last step go back to sleep.
  void RestTriggers();
  BodyGroup* Group(const std::vector<Rigidbody*>& members);
  /// Puts the body's group (if any) back into the world as its members.
  void Ungroup(Rigidbody& member);
  /// Children where their members are now, the compound at the first member.
  void Pose(BodyGroup& g);
  void PoseGroups(bool beforeStep);
  /// Puts the body's constraints in or out of the Bullet world as their bodies are.
  void RefreshConstraints(BodyBinding& b);
  Rigidbody* FindOwnerBody(const Collider& c) const;
  btTransform ColliderWorldTransform(const Collider& c) const;
  btTransform ColliderLocalTransform(const Collider& c, const Rigidbody& r) const;
  void DeliverRemovalExits(Collider& c, Rigidbody* body);
  btVector3 ComputeInertia(Rigidbody& r) const;
  int MaskOf(int layer) const { return static_cast<int>(matrix[layer & 31]); }

  PhysicsWorld& self;
  btDefaultCollisionConfiguration config;
  ContactDispatcher dispatcher{&config};
  bool manifoldsListed = false;  // each body's manifolds, from after the step on
  IndexedPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<DynamicsWorld> world;

  uint32_t matrix[32];
  // Smallest thickness of the solid colliders swept bodies must not pass (static geometry
  // and bodies that are not swept themselves); recomputed in Sync after a change.
  float thinnestObstacle = 0.0f;
  bool obstaclesChanged = true;
  /// Trigger objects that moved (or came into the world) since the last step: awake for the
  /// next one, asleep like the static world after it.
  std::vector<Collider*> awakeTriggers;
  uint64_t nextSequence = 0;
  std::vector<Rigidbody*> bodies;                  // registration order
  std::vector<Collider*> colliders;                // registration order
  std::vector<std::unique_ptr<BodyGroup>> groups;  // in the order they were made

  struct Callback {
    PhysicsCallbackId id;
    std::function<void(float)> fn;
  };
  std::vector<Callback> preStep, postStep;
  uint64_t nextCallbackId = 0;

  struct Constraint {
    std::unique_ptr<btTypedConstraint> constraint;
    bool disableLinked;
    bool inWorld;
  };
  /// By id, which is the order they were added in; each body lists its own, so bookkeeping
  /// is per body and never walks every joint of the world.
  std::map<ConstraintId, Constraint> constraints;
  uint64_t nextConstraintId = 0;
  btRigidBody* fixedBody = &btTypedConstraint::getFixedBody();  // each call resets its mass

  ConstraintId AddConstraint(std::unique_ptr<btTypedConstraint> constraint, bool disableLinked);
  void RemoveConstraint(ConstraintId id);
  void Refresh(Constraint& c);

  /// Touching collider pairs, keyed by (lower, higher) registration sequence.
  struct Pair {
    Collider* a;
    Collider* b;
    bool trigger;
    int missing;  // steps in a row without a manifold point
  };
  std::map<std::pair<uint64_t, uint64_t>, Pair> pairs;
  /// A manifold point of the last step between two colliders (kept for its capacity).
  struct ContactHit {
    std::pair<uint64_t, uint64_t> key;
    Collider* c0;  // the collider on the manifold's first object
    Collider* c1;
    const btManifoldPoint* point;
  };
  std::vector<ContactHit> contactHits;
};

}  // namespace platform

/*
 * Hands out the Bullet objects behind the engine's worlds and bodies, and maps a Bullet collision
 * object back to its collider or body. The way back runs through the ObjectInfo in the object's
 * user pointer, which leads to a list of children, a single collider or a body. Step callbacks and
 * constraints live in the world's PhysicsWorldImpl and are addressed by id once added.
 */
#include "platform/physics/internal/BulletAccess.h"

#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

btDiscreteDynamicsWorld* BulletWorld(PhysicsWorld& world) { return world.impl().world.get(); }

btRigidBody* BulletBody(Rigidbody& body) { return body.binding().body.get(); }

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  if (!info) return nullptr;
  // The children list takes precedence over the other fields. An index outside it, such as -1,
  // falls back to the first child, so the list must not be empty.
  if (info->children) {
    const auto& c = *info->children;
    return childIndex >= 0 && childIndex < static_cast<int>(c.size()) ? c[static_cast<size_t>(childIndex)] : c[0];
  }
  if (info->collider) return info->collider;
  if (!info->body) return nullptr;
  const BodyBinding& b = info->body->binding();
  if (b.solids.empty()) return nullptr;
  // The index selects a solid only in a compound: with three solids, 2 gives solids[2], while 3 or
  // -1 gives solids[0].
  if (!b.usesCompound || childIndex < 0 || childIndex >= static_cast<int>(b.solids.size())) return b.solids[0];
  return b.solids[static_cast<size_t>(childIndex)];
}

Rigidbody* RigidbodyOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  // The children can belong to different bodies, so the body comes from the child collider that
  // the index picks.
  if (info && info->children) return ColliderOf(object, childIndex)->binding().body;
  return info ? info->body : nullptr;
}

btCollisionObject* GroupBodies(const std::vector<Rigidbody*>& members) {
  if (members.empty() || !members[0]->binding().world) return nullptr;
  BodyGroup* g = members[0]->binding().world->impl().Group(members);
  return g ? g->object.get() : nullptr;
}

const btCollisionObject* MemberObject(const btCollisionObject* object, int childIndex) {
  const auto* info = object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
  if (!info || !info->children) return object;
  return BulletBody(*RigidbodyOf(object, childIndex));
}

// Only the low five bits of the layer count: layer 33 gives the same bit as layer 1, which is 2.
int LayerGroup(int layer) { return static_cast<int>(1u << (static_cast<uint32_t>(layer) & 31u)); }

int LayerMask(PhysicsWorld& world, int layer) { return world.impl().MaskOf(layer); }

PhysicsCallbackId AddPreStepCallback(PhysicsWorld& world, std::function<void(float)> callback) {
  PhysicsWorldImpl& w = world.impl();
  // Both callback lists draw ids from one counter, so RemoveStepCallback can search both with a
  // single id.
  w.preStep.push_back({++w.nextCallbackId, std::move(callback)});
  return w.nextCallbackId;
}

PhysicsCallbackId AddPostStepCallback(PhysicsWorld& world, std::function<void(float)> callback) {
  PhysicsWorldImpl& w = world.impl();
  w.postStep.push_back({++w.nextCallbackId, std::move(callback)});
  return w.nextCallbackId;
}

void RemoveStepCallback(PhysicsWorld& world, PhysicsCallbackId id) {
  PhysicsWorldImpl& w = world.impl();
  // Cleared rather than erased, so removing from inside a callback is safe.
  for (auto* list : {&w.preStep, &w.postStep})
    for (auto& c : *list)
      if (c.id == id) c.fn = nullptr;
}

ConstraintId AddConstraint(PhysicsWorld& world, std::unique_ptr<btTypedConstraint> constraint,
                           bool disableCollisionsBetweenLinkedBodies) {
  if (!constraint) return 0;
  return world.impl().AddConstraint(std::move(constraint), disableCollisionsBetweenLinkedBodies);
}

void RemoveConstraint(PhysicsWorld& world, ConstraintId id) { world.impl().RemoveConstraint(id); }

btTypedConstraint* GetConstraint(PhysicsWorld& world, ConstraintId id) {
  auto& constraints = world.impl().constraints;
  auto it = constraints.find(id);
  return it == constraints.end() ? nullptr : it->second.constraint.get();
}

}  // namespace platform

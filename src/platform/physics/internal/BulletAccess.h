#pragma once
// Private door into the Bullet side of the physics module, for engine modules that need raw
// Bullet (the active ragdoll). Game code never includes this.
//
// Contract:
// - Bodies are made with the Rigidbody component (+ colliders); BulletBody() gives its
//   btRigidBody, which lives as long as the component (created with it, pose and flags
//   owned by the module). Do not add or remove it from the Bullet world yourself, and do not
//   change its collision shape or collision flags: use the Rigidbody/Collider API (mass,
//   kinematic flag, velocities, locks). Velocities, impulses, forces and damping may be set
//   directly on the btRigidBody.
// - A body's collision shape is a btCompoundShape of its solid colliders, except that a body
//   with exactly one solid collider that is not rotated against the object uses that
//   collider's shape directly; the btRigidBody's origin is then the shape's centre (the
//   collider's `center`), not the object's origin. Either way the btRigidBody's origin is
//   its centre of mass.
//   ColliderOf(object, childIndex) resolves either case (pass the manifold point's
//   m_index0/m_index1 or a query's child index; -1 gives the first collider).
// - Every btCollisionObject of the module has collision group LayerGroup(layer of the
//   object) and mask LayerMask(world, layer); a raw object added by a module must use the
//   same pair so that the layer matrix applies to it.
// - Pre-step callbacks run right before each Bullet step (after FixedUpdate and after moved
//   transforms were pushed into the bodies); post-step callbacks run right after the step
//   (after dynamic bodies wrote their transforms, before trigger and collision delivery).
//   Both run in the order they were added and get the step length. Remove them (by id)
//   before whatever they capture dies; the world drops them all when it is destroyed.
// - AddConstraint hands a constraint to the world, which owns it from then on. It is in the
//   Bullet world while all its bodies are; it leaves the world while one of them is out
//   (component disabled, object inactive) and is deleted when one of its Rigidbody
//   components is destroyed or when RemoveConstraint is called.
// - The Bullet world is stepped with stepSimulation(dt, 0): one exact step per fixed tick.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using PhysicsCallbackId = uint64_t;
using ConstraintId = uint64_t;

btDiscreteDynamicsWorld* BulletWorld(PhysicsWorld& world);

/// The component's Bullet body (never null while the component exists).
btRigidBody* BulletBody(Rigidbody& body);

/// The collider behind a Bullet object of this module (nullptr for foreign objects).
Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1);
/// The Rigidbody a Bullet object belongs to (nullptr for static geometry and foreign objects);
/// for a group's object, the member behind the child.
Rigidbody* RigidbodyOf(const btCollisionObject* object, int childIndex = -1);

/// Kinematic bodies that move together may stand in the world as one Bullet object, a
/// compound of their shapes posed from theirs before every step and query: one broadphase
/// entry instead of one each. Contacts, trigger pairs and query hits on it report the
/// member's own collider and body (child i is members[i]; pass the manifold point's index).
/// Every member must be kinematic, in the world, on one layer, with one solid collider and
/// no trigger, else nothing is grouped and nullptr comes back. The group's object carries the
/// first member's user indices. A change to a member (its flags, layer or colliders,
/// disabling it) puts the members back first.
btCollisionObject* GroupBodies(const std::vector<Rigidbody*>& members);
/// The member's own Bullet body behind a child of a group's object, else `object` itself.
const btCollisionObject* MemberObject(const btCollisionObject* object, int childIndex);

/// Collision group and mask the module gives objects on `layer` (0–31).
int LayerGroup(int layer);
int LayerMask(PhysicsWorld& world, int layer);

PhysicsCallbackId AddPreStepCallback(PhysicsWorld& world, std::function<void(float dt)> callback);
PhysicsCallbackId AddPostStepCallback(PhysicsWorld& world, std::function<void(float dt)> callback);
/// Removes a pre- or post-step callback; unknown ids are ignored.
void RemoveStepCallback(PhysicsWorld& world, PhysicsCallbackId id);

/// Takes ownership of `constraint` (between bodies obtained with BulletBody).
ConstraintId AddConstraint(PhysicsWorld& world, std::unique_ptr<btTypedConstraint> constraint,
                           bool disableCollisionsBetweenLinkedBodies = true);
/// Deletes the constraint; unknown or already deleted ids are ignored.
void RemoveConstraint(PhysicsWorld& world, ConstraintId id);
/// The constraint behind an id, or nullptr once it has been deleted.
btTypedConstraint* GetConstraint(PhysicsWorld& world, ConstraintId id);

}  // namespace platform

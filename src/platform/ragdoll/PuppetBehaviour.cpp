/*
 * Passes the puppet's public calls and engine callbacks on to PuppetImpl, which holds the rig, the
 * pose targets and the balance logic. Settings, state, mode and layers stay in this class, where
 * the impl reaches them as a friend. Awake builds the rig, OnEnable shows and registers it, and
 * FixedUpdate refreshes the targets and any kinematic switch. The measurements read the Bullet
 * bodies and change nothing.
 */
#include "platform/ragdoll/PuppetBehaviour.h"

#include <algorithm>

#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/internal/PuppetImpl.h"

namespace platform {

PuppetBehaviour::PuppetBehaviour() : m_Impl(std::make_unique<PuppetImpl>(*this)) {}
// Defined here because unique_ptr needs the complete PuppetImpl to delete it, and the header only
// declares that type.
PuppetBehaviour::~PuppetBehaviour() = default;

void PuppetBehaviour::SetTarget(Transform* root) { m_Impl->target = root; }
Transform* PuppetBehaviour::target() const { return m_Impl->target.Get(); }
void PuppetBehaviour::SetPoseSource(Component* source) { m_Impl->poseSource = source; }
void PuppetBehaviour::SetMovementController(CharacterMovementController* controller) {
  m_Impl->controller = controller;
}
void PuppetBehaviour::SetPartLayer(int layer) {
  // Keeps the low five bits, so 33 becomes layer 1. Before the rig exists the loop finds no
  // muscles, and Build picks up the stored layer.
  m_PartLayer = layer & 31;
  for (const auto& m : m_Impl->muscles)
    if (Muscle* muscle = m.Get()) muscle->gameObject().SetLayer(m_PartLayer);
}

void PuppetBehaviour::SetNormalMode(NormalMode mode) { m_NormalMode = mode; }

void PuppetBehaviour::BuildRig() { m_Impl->Build(); }
GameObject* PuppetBehaviour::rigRoot() const { return m_Impl->rigRoot.Get(); }
Muscle* PuppetBehaviour::muscle(RagdollPart part) const { return m_Impl->MuscleOf(static_cast<int>(part)); }
bool PuppetBehaviour::partsKinematic() const { return m_Impl->partsKinematic; }
bool PuppetBehaviour::mappedToSkeleton() const { return m_Impl->Mapped(); }

// The unpin applies at once, and only while balanced; the push is queued until the impl's next
// Drive.
void PuppetBehaviour::HitPart(RagdollPart part, float unpin, const Vec3& force, const Vec3& position) {
  m_Impl->Hit(static_cast<int>(part), unpin, force, position);
}

float PuppetBehaviour::MaxJointGap() const { return m_Impl->Alive() ? m_Impl->rig.MaxJointGap() : 0.0f; }

float PuppetBehaviour::MaxPartSpeed() const {
  float v = 0.0f;
  // The bt entries are raw pointers, so Alive must confirm that every body still exists and is
  // active before they are followed.
  if (m_Impl->Alive())
    for (btRigidBody* b : m_Impl->bt) v = std::max(v, b->getLinearVelocity().length());
  return v;
}

float PuppetBehaviour::MaxPartAngularSpeed() const {
  float v = 0.0f;
  if (m_Impl->Alive())
    for (btRigidBody* b : m_Impl->bt) v = std::max(v, b->getAngularVelocity().length());
  return v;
}

float PuppetBehaviour::PartOffset(RagdollPart part) const {
  return m_Impl->Alive() ? m_Impl->Offset(static_cast<int>(part)) : 0.0f;
}

uint64_t PuppetBehaviour::StateHash() const {
  uint64_t h = 1469598103934665603ull;
  // FNV-1a over raw bytes: order matters, and even 0.0 and -0.0 hash differently.
  auto mix = [&h](const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  const int header[3] = {static_cast<int>(m_State), static_cast<int>(m_NormalMode), m_Impl->partsKinematic ? 1 : 0};
  mix(header, sizeof(header));
  if (!m_Impl->Alive()) return h;
  for (btRigidBody* b : m_Impl->bt) {
    const btTransform& t = b->getWorldTransform();
    const btQuaternion q = t.getRotation();
    const float values[13] = {t.getOrigin().x(),
                              t.getOrigin().y(),
                              t.getOrigin().z(),
                              q.x(),
                              q.y(),
                              q.z(),
                              q.w(),
                              b->getLinearVelocity().x(),
                              b->getLinearVelocity().y(),
                              b->getLinearVelocity().z(),
                              b->getAngularVelocity().x(),
                              b->getAngularVelocity().y(),
                              b->getAngularVelocity().z()};
    mix(values, sizeof(values));
  }
  return h;
}

void PuppetBehaviour::Awake() { m_Impl->Build(); }
void PuppetBehaviour::OnEnable() { m_Impl->Connect(); }
void PuppetBehaviour::OnDisable() { m_Impl->Disconnect(); }
// The parts are scene roots, so destroying the character's object would not take them along.
void PuppetBehaviour::OnDestroy() { m_Impl->DestroyRig(); }
void PuppetBehaviour::FixedUpdate() { m_Impl->BeforeStep(Time::fixedDeltaTime()); }

}  // namespace platform

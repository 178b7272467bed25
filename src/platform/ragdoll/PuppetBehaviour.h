#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/ragdoll/PuppetSettings.h"
#include "platform/ragdoll/RagdollPart.h"

namespace platform {

class GameObject;
class Muscle;
class Transform;
class CharacterMovementController;
struct PuppetImpl;

/// Balance state of a puppet.
enum class PuppetState : int { Puppet = 0, Unpinned = 1, GetUp = 2 };

/// What a balanced puppet costs: fully simulated and shown (Active), simulated but the
/// skeleton keeps showing the animation while untouched (Unmapped), or parts that follow
/// the animation kinematically until a counted contact wakes them (Kinematic).
enum class NormalMode : int { Active = 0, Unmapped = 1, Kinematic = 2 };

/// The active ragdoll of one character: 11 capsule parts that follow the animated skeleton
/// through joint muscles and pins, lose balance when hit hard enough, flop, and get up
/// where they lie. The parts are scene roots of their own (so moving the character never
/// drags them), created, shown, hidden and destroyed with this component.
///
/// Set up before Awake (in the template): SetTarget (the skeleton's root), optionally
/// SetPoseSource, SetMovementController, SetPartLayer, SetCollisionLayers, settings().
class PuppetBehaviour : public Component {
 public:
  /// Unbuilt: set it up as the class comment says; the parts come in Awake (or BuildRig).
  PuppetBehaviour();
  ~PuppetBehaviour() override;

  /// The animated character root: the parent of the Hips bone. Followed while balanced and
  /// moved to where the body lies when it gets up. The rig is built for the shared 1.2 m
  /// skeleton, so this root should not be scaled.
  void SetTarget(Transform* root);
  Transform* target() const;
  /// The animation to follow; must implement PoseSource. None (or destroyed): the bind pose.
  void SetPoseSource(Component* source);
  /// Stopped while off balance, teleported to the body at get-up. Its capsule never touches
  /// the parts, and the part layer leaves its ground mask (it must not stand on its own
  /// body). Without one, the target root itself is moved at get-up.
  void SetMovementController(CharacterMovementController* controller);
  /// Layer of the body parts.
  int partLayer() const { return m_PartLayer; }
  void SetPartLayer(int layer);

  /// Pinning, muscle and balance tuning (see PuppetSettings).
  PuppetSettings& settings() { return m_Settings; }
  const PuppetSettings& settings() const { return m_Settings; }

  /// Puppet (balanced), Unpinned (flopping) or GetUp; the normal mode used while balanced.
  PuppetState state() const { return m_State; }
  NormalMode normalMode() const { return m_NormalMode; }
  /// May be changed at any time; Kinematic takes effect once the puppet is balanced.
  void SetNormalMode(NormalMode mode);
  /// Layers whose contacts count against balance (and wake a kinematic puppet).
  uint32_t collisionLayers() const { return m_CollisionLayers; }
  void SetCollisionLayers(uint32_t layers) { m_CollisionLayers = layers; }

  /// Raised when the body loses its balance, and when it stands balanced again after a get-up.
  Event<>& onLoseBalance() { return m_OnLoseBalance; }
  Event<>& onRegainBalance() { return m_OnRegainBalance; }
  /// Raised when a get-up starts.
  Event<>& onGetUp() { return m_OnGetUp; }

  /// Creates the body parts now (Awake does otherwise), so a template can refer to them.
  void BuildRig();
  /// An empty object standing for the rig as a whole (nullptr before BuildRig); the parts
  /// are reached through muscle().
  GameObject* rigRoot() const;
  Muscle* muscle(RagdollPart part) const;
  /// Whether the parts are kinematic right now.
  bool partsKinematic() const;
  /// Whether the render skeleton shows the ragdoll right now (just back on kinematic parts, it
  /// still fades the ragdoll's last pose out over settings().kinematicBlendTime).
  bool mappedToSkeleton() const;

  /// Unpins `part` and pushes it: see Muscle::Hit.
  void HitPart(RagdollPart part, float unpin, const Vec3& force, const Vec3& position);

  // Measurements for tests and tuning.
  /// Largest distance between the two ends of any joint, metres.
  float MaxJointGap() const;
  /// Fastest part, m/s and rad/s.
  float MaxPartSpeed() const;
  float MaxPartAngularSpeed() const;
  /// Distance of a part from its animated target, metres.
  float PartOffset(RagdollPart part) const;
  /// Hash of the state and the exact pose and velocities of every part.
  uint64_t StateHash() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  friend class PuppetSystem;
  friend struct PuppetImpl;

  std::unique_ptr<PuppetImpl> m_Impl;
  PuppetSettings m_Settings;
  PuppetState m_State = PuppetState::Puppet;
  NormalMode m_NormalMode = NormalMode::Active;
  uint32_t m_CollisionLayers = 0xffffffffu;
  int m_PartLayer = 0;
  Event<> m_OnLoseBalance;
  Event<> m_OnRegainBalance;
  Event<> m_OnGetUp;
};

}  // namespace platform

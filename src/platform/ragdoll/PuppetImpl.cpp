#include "platform/ragdoll/internal/PuppetImpl.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/ragdoll/internal/BulletConvert.h"
#include "platform/ragdoll/internal/GetUpMotion.h"
#include "platform/ragdoll/internal/PuppetSystem.h"

namespace platform {

namespace {
const HumanoidPose& BindPose() {
  static const HumanoidPose pose;
  return pose;
}
size_t Idx(int i) { return static_cast<size_t>(i); }

HumanoidPose BlendPoses(const HumanoidPose& a, const HumanoidPose& b, float t) {
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  HumanoidPose out;
  for (size_t i = 0; i < kHumanoidBoneCount; ++i)
    out.localRotation[i] = glm::normalize(glm::slerp(a.localRotation[i], b.localRotation[i], t));
  out.hipsLocalPosition = a.hipsLocalPosition + (b.hipsLocalPosition - a.hipsLocalPosition) * t;
  return out;
}
}  // namespace

// ---- set-up ----

void PuppetImpl::Build() {
  if (built) return;
  if (!target) target = &owner.transform();
  Transform& root = *target.Get();
  const HumanoidBones found = FindHumanoidBones(root);
  for (int i = 0; i < kHumanoidBoneCount; ++i) bones[Idx(i)] = found[Idx(i)];

  Vec3 rootPosition;
  Quat rootRotation;
  RootPose(rootPosition, rootRotation);
  HumanoidWorldPose world;
  SolveHumanoidPose(rootPosition, rootRotation, AnimatedPose(), world);
  PartPosesFromBones(world, targets.position, targets.rotation);

  Scene& scene = owner.scene();
  // One build, so every part has its collider before its body joins the world.
  scene.Build([&] {
    GameObject* holder = scene.CreateObject(owner.gameObject().name + " Ragdoll");
    rigRoot = holder;
    for (int i = 0; i < kRagdollPartCount; ++i) {
      const RagdollPartInfo& info = RagdollPartInfoOf(i);
      // Parts are roots of their own: cheaper to move, and nothing above them ever moves.
      GameObject* go = scene.CreateObject(owner.gameObject().name + " " + info.name);
      go->SetLayer(owner.partLayer());
      go->transform().SetPositionAndRotation(targets.position[Idx(i)], targets.rotation[Idx(i)]);
      auto* body = go->AddComponent<Rigidbody>();
      body->SetMass(info.mass);
      body->SetSleepingAllowed(false);
      body->SetContinuousCollision(true);
      go->AddComponent<CapsuleCollider>(Vec3(0.0f), info.radius, info.height, 1);
      muscles[Idx(i)] = go->AddComponent<Muscle>(&owner, static_cast<RagdollPart>(i));
      bodies[Idx(i)] = body;
      bt[Idx(i)] = BulletBody(*body);
      if (owner.normalMode() == NormalMode::Kinematic) body->SetIsKinematic(true);
    }
  });
  partsKinematic = owner.normalMode() == NormalMode::Kinematic;
  // Built ahead for a character that is not live yet: the parts wait hidden for OnEnable.
  if (!owner.gameObject().activeInHierarchy() || !owner.enabled()) SetRigActive(false);

  // Joint frames come from the bind pose, where every limit is centred.
  HumanoidWorldPose bindWorld;
  SolveHumanoidPose(rootPosition, rootRotation, BindPose(), bindWorld);
  std::array<Vec3, kRagdollPartCount> bindPosition;
  std::array<Quat, kRagdollPartCount> bindRotation;
  PartPosesFromBones(bindWorld, bindPosition, bindRotation);
  std::array<btTransform, kRagdollPartCount> bind;
  for (int i = 0; i < kRagdollPartCount; ++i) bind[Idx(i)] = ToBullet(bindPosition[Idx(i)], bindRotation[Idx(i)]);
  PhysicsWorld& physics = owner.scene().engine().Service<PhysicsWorld>();
  // The world owns the joints and deletes them with the parts' bodies.
  rig.Build(bt, bind, [&](std::unique_ptr<btTypedConstraint> c) { AddConstraint(physics, std::move(c), true); });
  rig.SetJointsEnabled(!partsKinematic);
  built = true;
}

void PuppetImpl::Connect() {
  Build();
  SetRigActive(true);
  if (!Alive()) return;
  system = &owner.scene().engine().Service<PuppetSystem>();
  system->Add(&owner);
  std::array<btCollisionObject*, kRagdollPartCount> objects;
  for (int i = 0; i < kRagdollPartCount; ++i) objects[Idx(i)] = bt[Idx(i)];
  system->AddParts(&owner, objects.data(), kRagdollPartCount);
  ignoredCarrier = nullptr;
  IgnoreCarrier();
  joined = true;
  // Back from being hidden: the character may have moved meanwhile; stand where it is now.
  if (rigWasHidden) {
    rigWasHidden = false;
    const bool wasDown = owner.state() != PuppetState::Puppet;
    owner.m_State = PuppetState::Puppet;  // so the targets are the standing pose
    haveLastTarget = false;
    ComputeTargets(Time::fixedDeltaTime());
    if (wasDown) {
      FinishGetUp(true);
    } else {
      for (int i = 0; i < kRagdollPartCount; ++i) {
        Rigidbody* b = bodies[Idx(i)].Get();
        b->Teleport(targets.position[Idx(i)], targets.rotation[Idx(i)]);
        b->SetVelocity(Vec3(0.0f));
        b->SetAngularVelocity(Vec3(0.0f));
      }
    }
  }
}

void PuppetImpl::IgnoreCarrier() {
  // The character's own capsule (made in its Awake, which may come later) never meets the parts.
  // Nor does the character stand on ragdoll parts: its pins would lift it skywards.
  if (auto* c = static_cast<CharacterMovementController*>(controller.Get()))
    c->m_GroundLayerMask &= ~(1u << owner.partLayer());
  Rigidbody* carrier = ControllerBody();
  if (!carrier || carrier == ignoredCarrier.Get() || !system) return;
  system->SetCarrier(&owner, BulletBody(*carrier));
  ignoredCarrier = carrier;
}

void PuppetImpl::Disconnect() {
  if (joined && system) {
    system->Remove(&owner);
    system->RemoveParts(&owner);
  }
  joined = false;
  SetRigActive(false);
}

void PuppetImpl::DestroyRig() {
  if (GameObject* holder = rigRoot.Get()) owner.scene().Destroy(holder);
  for (const auto& b : bodies)
    if (Rigidbody* body = b.Get()) owner.scene().Destroy(&body->gameObject());
}

void PuppetImpl::SetRigActive(bool active) {
  if (!active) rigWasHidden = true;
  if (GameObject* holder = rigRoot.Get())
    if (!holder->IsDestroying()) holder->SetActive(active);
  for (const auto& b : bodies)
    if (Rigidbody* body = b.Get())
      if (!body->gameObject().IsDestroying()) body->gameObject().SetActive(active);
}

bool PuppetImpl::Alive() const {
  if (!built) return false;
  for (const auto& b : bodies) {
    const Rigidbody* body = b.Get();
    if (!body || !body->gameObject().activeInHierarchy()) return false;
  }
  return true;
}

// ---- targets ----

const HumanoidPose& PuppetImpl::AnimatedPose() const {
  if (auto* source = dynamic_cast<PoseSource*>(poseSource.Get())) return source->CurrentPose();
  return BindPose();
}

void PuppetImpl::RootPose(Vec3& position, Quat& rotation) const {
  const Transform* t = target.Get();
  if (!t) t = &owner.transform();
  position = t->position();
  rotation = t->rotation();
}

void PuppetImpl::ComputeTargets(float dt) {
  Vec3 rootPosition;
  Quat rootRotation;
  RootPose(rootPosition, rootRotation);
  HumanoidWorldPose world;
  if (owner.state() == PuppetState::GetUp) {
    // The last part of the get-up blends into the animation, so standing up flows into it.
    const float t = stateTime / std::max(owner.settings().getUpDuration, 1e-3f);
    const float blend = Clamp01((t - 0.75f) / 0.25f);
    SolveHumanoidPose(rootPosition, rootRotation, BlendPoses(GetUpPose(fromBelly, t), AnimatedPose(), blend), world);
  } else if (owner.state() == PuppetState::Unpinned) {
    SolveHumanoidPose(rootPosition, rootRotation, FallPose(), world);
  } else {
    SolveHumanoidPose(rootPosition, rootRotation, AnimatedPose(), world);
  }
  PartPosesFromBones(world, targets.position, targets.rotation);

  // Target velocities feed the drives forward; a jump (teleport, respawn) gives none.
  const float maxSpeed = owner.settings().maxSpeed;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    Vec3 v(0.0f);
    if (haveLastTarget) v = (targets.position[Idx(i)] - lastTargetPosition[Idx(i)]) / dt;
    if (glm::dot(v, v) > maxSpeed * maxSpeed) v = Vec3(0.0f);
    targets.velocity[Idx(i)] = v;
    lastTargetPosition[Idx(i)] = targets.position[Idx(i)];
  }
  Vec3 w(0.0f);
  if (haveLastTarget) {
    Quat d = targets.rotation[0] * glm::inverse(lastPelvisTarget);
    if (d.w < 0.0f) d = -d;
    const float angle = 2.0f * std::acos(std::min(1.0f, d.w));
    const float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
    if (angle > 1e-5f && s > 1e-6f) w = Vec3(d.x, d.y, d.z) / s * (angle / dt);
    if (glm::length(w) > owner.settings().maxAngularSpeed) w = Vec3(0.0f);
  }
  targets.pelvisAngularVelocity = w;
  lastPelvisTarget = targets.rotation[0];
  haveLastTarget = true;
}

float PuppetImpl::Offset(int part) const {
  // Measured after the step: a dynamic part was driven to where its target is heading
  // (target + velocity × step), a kinematic one was moved onto the target itself. Comparing
  // with the target of the step's start would count a fast runner's own speed as error.
  Vec3 target = targets.position[Idx(part)];
  if (!partsKinematic) target += targets.velocity[Idx(part)] * Time::fixedDeltaTime();
  return glm::length(FromBullet(bt[Idx(part)]->getWorldTransform().getOrigin()) - target);
}

// ---- the fixed step ----

void PuppetImpl::BeforeStep(float dt) {
  if (!Alive()) return;
  IgnoreCarrier();
  clock += dt;
  ComputeTargets(dt);
  const PuppetSettings& s = owner.settings();
  // Mode changes happen here, outside the physics callbacks, where bodies may change flags.
  if (partsKinematic) {
    if (wakeRequested || owner.normalMode() != NormalMode::Kinematic) {
      // Woken again soon after settling: wait longer before the next return, so a body
      // brushing through a crowd does not flip between the two every second.
      const bool soon = clock - kinematicSince < s.kinematicReturnDelay * returnBackoff;
      returnBackoff = soon ? std::min(returnBackoff * 2.0f, s.maxKinematicReturnBackoff) : 1.0f;
      SetPartsKinematic(false);
      lastCountedContact = clock;
    }
  } else if (owner.normalMode() == NormalMode::Kinematic && Settled()) {
    KeepHandBackPose();
    SetPartsKinematic(true);
    kinematicSince = clock;
  }
  wakeRequested = false;
  if (partsKinematic) {
    // Kinematic parts follow their transforms; the physics gives them the move's velocity.
    for (int i = 0; i < kRagdollPartCount; ++i)
      bodies[Idx(i)]->transform().SetPositionAndRotation(targets.position[Idx(i)], targets.rotation[Idx(i)]);
    // Parts that only follow the animation stand in the broadphase as one object: a runner
    // then costs one entry there, not one per part. (The physics takes them apart again
    // for any change to one of them; a pelvis back in the world as itself shows that.)
    if (bt[0]->getBroadphaseHandle()) GroupParts();
  }
}

void PuppetImpl::GroupParts() {
  std::vector<Rigidbody*> members;
  for (int i = 0; i < kRagdollPartCount; ++i) members.push_back(bodies[Idx(i)].Get());
  // The group carries the pelvis's part tag, so the pair filter takes it for a kinematic part.
  GroupBodies(members);
}

bool PuppetImpl::Settled() const {
  const PuppetSettings& s = owner.settings();
  const double wait = s.kinematicReturnDelay * returnBackoff;
  if (owner.state() != PuppetState::Puppet || stateTime < wait || clock - lastCountedContact < wait) return false;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const Muscle* m = MuscleOf(i);
    if (m->pinWeight() < 0.999f || m->muscleWeight() < 0.999f) return false;
    // Near its pose: a body still fighting for balance stays simulated.
    if (Offset(i) > s.kinematicReturnOffset * s.knockOutDistance * RagdollPartInfoOf(i).knockOutScale) return false;
  }
  return true;
}

void PuppetImpl::Drive(float dt) {
  if (!Alive() || partsKinematic) return;
  const bool hit = !impulses.empty();
  for (const PendingImpulse& p : impulses) ApplyHitImpulse(p);
  impulses.clear();
  const PuppetSettings& s = owner.settings();
  rig.CapSpeeds(s.maxSpeed, s.maxAngularSpeed);
  std::array<float, kRagdollPartCount> pins;
  std::array<float, kRagdollPartCount> strength;
  bool settled = owner.state() == PuppetState::Puppet && !hit;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    pins[Idx(i)] = MuscleOf(i)->pinWeight();
    strength[Idx(i)] = MuscleOf(i)->muscleWeight();
    settled = settled && pins[Idx(i)] >= 0.999f && strength[Idx(i)] >= 0.999f;
  }
  rig.SetLimitsEngaged(!settled);
  rig.Drive(targets, pins, strength, s, dt);
}

void PuppetImpl::ApplyHitImpulse(const PendingImpulse& hit) {
  // The struck part shares the blow with its neighbours by mass, as a stiff joint would
  // within the step: the momentum is the same, but no joint is torn open by a light limb.
  float total = RagdollPartInfoOf(hit.part).mass;
  for (int k = 0; k < kRagdollPartCount; ++k)
    if (k != hit.part && IsNeighbour(hit.part, k)) total += RagdollPartInfoOf(k).mass;
  const btVector3 impulse = ToBullet(hit.impulse);
  btRigidBody* struck = bt[Idx(hit.part)];
  struck->applyImpulse(impulse * (RagdollPartInfoOf(hit.part).mass / total),
                       ToBullet(hit.position) - struck->getWorldTransform().getOrigin());
  for (int k = 0; k < kRagdollPartCount; ++k)
    if (k != hit.part && IsNeighbour(hit.part, k))
      bt[Idx(k)]->applyCentralImpulse(impulse * (RagdollPartInfoOf(k).mass / total));
}

bool PuppetImpl::IsNeighbour(int a, int b) {
  return RagdollPartInfoOf(a).parent == b || RagdollPartInfoOf(b).parent == a;
}

void PuppetImpl::CloseJointGaps() {
  // Parents first, so each child is set against its parent's final place.
  constexpr float kTolerance = 0.01f;
  for (int i = 1; i < kRagdollPartCount; ++i) {
    const btVector3 gap = rig.JointGap(i);
    if (gap.length2() <= kTolerance * kTolerance) continue;
    const btTransform& t = bt[Idx(i)]->getWorldTransform();
    bodies[Idx(i)]->Teleport(FromBullet(t.getOrigin() + gap), glm::normalize(FromBullet(t.getRotation())));
  }
}

void PuppetImpl::BeginContacts() {
  pendingUnpin.fill(0.0f);
  touching.fill(false);
  countedContact = false;
}

void PuppetImpl::OnContact(int part, const btCollisionObject* other, float impulse, float depth, bool otherPart) {
  touching[Idx(part)] = true;
  const Collider* collider = ColliderOf(other);
  if (!collider) return;
  const int layer = collider->gameObject().layer() & 31;
  if (((owner.collisionLayers() >> layer) & 1u) == 0) return;
  const PuppetSettings& s = owner.settings();
  const bool felt = !otherPart || impulse > s.collisionThreshold || depth > s.minPuppetContactDepth;
  if (felt && (!other->isStaticObject() || s.activateOnStaticCollisions)) countedContact = true;
  if (impulse > s.collisionThreshold)
    pendingUnpin[Idx(part)] += (impulse - s.collisionThreshold) / std::max(s.collisionResistance, 1e-3f);
}

void PuppetImpl::AfterStep(float dt) {
  if (!Alive()) return;
  if (countedContact) lastCountedContact = clock;
  if (partsKinematic) {
    if (countedContact) wakeRequested = true;
    return;
  }
  const PuppetSettings& s = owner.settings();
  rig.CapSpeeds(s.maxSpeed, s.maxAngularSpeed);
  CloseJointGaps();
  if (owner.state() == PuppetState::Puppet)
    for (int i = 0; i < kRagdollPartCount; ++i) Unpin(i, pendingUnpin[Idx(i)]);
  stateTime += dt;

  switch (owner.state()) {
    case PuppetState::Puppet: {
      // Just up, the legs are still finding the animation: a little more room for a moment.
      const float koSlack = regained ? 1.0f + Clamp01(1.0f - stateTime / 0.6f) : 1.0f;
      float pinMass = 0.0f, mass = 0.0f;
      bool knockedOut = false;
      for (int i = 0; i < kRagdollPartCount; ++i) {
        const RagdollPartInfo& info = RagdollPartInfoOf(i);
        Muscle* m = MuscleOf(i);
        m->m_PinWeight = std::min(1.0f, m->m_PinWeight + s.regainPinSpeed * dt);
        // An unpinned part also goes slack, so a hard hit really folds the body.
        m->m_MuscleWeight = Lerp(s.unpinnedMuscleWeight, 1.0f, m->m_PinWeight);
        pinMass += m->m_PinWeight * info.mass;
        mass += info.mass;
        if (Offset(i) > s.knockOutDistance * info.knockOutScale * koSlack) knockedOut = true;
      }
      if (knockedOut || pinMass < s.minMeanPinWeight * mass) LoseBalance();
      break;
    }
    case PuppetState::Unpinned: {
      for (int i = 0; i < kRagdollPartCount; ++i) {
        MuscleOf(i)->m_PinWeight = 0.0f;
        MuscleOf(i)->m_MuscleWeight = s.unpinnedMuscleWeight;
      }
      const float speed = bt[0]->getLinearVelocity().length();
      const bool resting = std::any_of(touching.begin(), touching.end(), [](bool t) { return t; });
      if (stateTime >= s.getUpDelay && speed < s.getUpMaxSpeed && resting) StartGetUp();
      break;
    }
    case PuppetState::GetUp: {
      const float u = stateTime / std::max(s.getUpDuration, 1e-3f);
      // Pins come back over the first half, muscles over the first third: no snapping.
      const float pin = std::min(1.0f, 2.0f * u);
      const float muscle = Lerp(s.unpinnedMuscleWeight, 1.0f, u / 0.3f);
      for (int i = 0; i < kRagdollPartCount; ++i) {
        MuscleOf(i)->m_PinWeight = pin;
        MuscleOf(i)->m_MuscleWeight = muscle;
      }
      if (u < 1.0f) break;
      bool standing = true;
      for (int i = 0; i < kRagdollPartCount; ++i)
        standing = standing && Offset(i) <= s.knockOutDistance * RagdollPartInfoOf(i).knockOutScale;
      if (standing) {
        FinishGetUp(false);
      } else if (++getUpTries >= s.maxGetUpTries) {
        FinishGetUp(true);
      } else {
        // Down again: lie still a moment, then try from wherever the body is now.
        owner.m_State = PuppetState::Unpinned;
        stateTime = s.getUpDelay * 0.5f;
        haveLastTarget = false;
      }
      break;
    }
  }
}

// ---- balance ----

void PuppetImpl::Unpin(int part, float amount) {
  if (!(amount > 0.0f)) return;
  const PuppetSettings& s = owner.settings();
  auto lower = [&](int p, float a) {
    if (Muscle* m = MuscleOf(p)) m->m_PinWeight = std::max(0.0f, m->m_PinWeight - a);
  };
  const RagdollPartInfo& info = RagdollPartInfoOf(part);
  lower(part, amount);
  if (info.parent >= 0) lower(info.parent, amount * s.unpinParents);
  for (int k = 0; k < kRagdollPartCount; ++k) {
    if (k == part || k == info.parent) continue;
    const RagdollPartInfo& other = RagdollPartInfoOf(k);
    if (other.parent == part)
      lower(k, amount * s.unpinChildren);
    else if (other.group == info.group)
      lower(k, amount * s.unpinGroup);
  }
}

void PuppetImpl::Hit(int part, float unpin, const Vec3& force, const Vec3& position) {
  if (!Alive() || part < 0 || part >= kRagdollPartCount) return;
  if (owner.state() == PuppetState::Puppet) Unpin(part, unpin);
  lastCountedContact = clock;
  if (partsKinematic) wakeRequested = true;
  // Kept for the next step's drive, when the parts are sure to be dynamic.
  if (glm::dot(force, force) > 0.0f) impulses.push_back({part, force, position});
}

void PuppetImpl::LoseBalance() {
  regained = false;
  owner.m_State = PuppetState::Unpinned;
  stateTime = 0.0f;
  getUpTries = 0;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    MuscleOf(i)->m_PinWeight = 0.0f;
    MuscleOf(i)->m_MuscleWeight = owner.settings().unpinnedMuscleWeight;
  }
  DriveController(false);
  owner.m_OnLoseBalance.Invoke();
}

void PuppetImpl::StartGetUp() {
  const btTransform pelvis = bt[0]->getWorldTransform();
  const Quat rotation = glm::normalize(FromBullet(pelvis.getRotation()));
  const Vec3 position = FromBullet(pelvis.getOrigin());
  const Vec3 front = rotation * kForward;
  fromBelly = front.y < 0.0f;
  // From the belly the body ends up facing where the head was; from the back, the feet.
  Vec3 facing = rotation * kUp * (fromBelly ? 1.0f : -1.0f);
  facing.y = 0.0f;
  if (glm::dot(facing, facing) < 1e-4f) facing = Vec3(front.x, 0.0f, front.z);
  if (glm::dot(facing, facing) < 1e-4f) facing = kForward;
  float ground = position.y;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const RagdollPartInfo& info = RagdollPartInfoOf(i);
    const btTransform& t = bt[Idx(i)]->getWorldTransform();
    const float halfSpan = std::abs((t.getBasis() * btVector3(0, 1, 0)).y()) * (info.height * 0.5f - info.radius);
    ground = std::min(ground, t.getOrigin().y() - halfSpan - info.radius);
  }
  MoveRoot(Vec3(position.x, ground, position.z), LookRotation(glm::normalize(facing)));
  owner.m_State = PuppetState::GetUp;
  stateTime = 0.0f;
  haveLastTarget = false;
  owner.m_OnGetUp.Invoke();
}

void PuppetImpl::FinishGetUp(bool snap) {
  if (snap) {
    for (int i = 0; i < kRagdollPartCount; ++i) {
      Rigidbody* b = bodies[Idx(i)].Get();
      b->Teleport(targets.position[Idx(i)], targets.rotation[Idx(i)]);
      b->SetVelocity(Vec3(0.0f));
      b->SetAngularVelocity(Vec3(0.0f));
    }
  }
  owner.m_State = PuppetState::Puppet;
  stateTime = 0.0f;
  regained = true;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    MuscleOf(i)->m_PinWeight = 1.0f;
    MuscleOf(i)->m_MuscleWeight = 1.0f;
  }
  DriveController(true);
  owner.m_OnRegainBalance.Invoke();
}

void PuppetImpl::SetPartsKinematic(bool kinematic) {
  if (partsKinematic == kinematic) return;
  partsKinematic = kinematic;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    Rigidbody* b = bodies[Idx(i)].Get();
    b->SetIsKinematic(kinematic);
    if (!kinematic) {
      // Carry on with the animation's motion, not from rest.
      b->SetVelocity(targets.velocity[Idx(i)]);
      b->SetAngularVelocity(i == 0 ? targets.pelvisAngularVelocity : Vec3(0.0f));
    }
  }
  rig.SetJointsEnabled(!kinematic);
}

bool PuppetImpl::Mapped() const {
  if (!Alive() || partsKinematic) return false;
  if (owner.normalMode() != NormalMode::Unmapped || owner.state() != PuppetState::Puppet) return true;
  return clock - lastCountedContact < owner.settings().unmappedShowTime;
}

void PuppetImpl::KeepHandBackPose() {
  // The body is where the last step left it; this step would have carried it on, so the
  // blend starts from there rather than holding the body still for a frame.
  std::array<btTransform, kRagdollPartCount> body;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const btRigidBody& b = *bt[Idx(i)];
    btTransformUtil::integrateTransform(b.getWorldTransform(), b.getLinearVelocity(), b.getAngularVelocity(),
                                        Time::fixedDeltaTime(), body[Idx(i)]);
    const Quat q = glm::normalize(FromBullet(body[Idx(i)].getRotation()));
    handBackTurn[Idx(i)] = glm::normalize(q * glm::inverse(targets.rotation[Idx(i)]));
  }
  const Vec3 center = RagdollPartInfoOf(0).center;
  const Vec3 bodyHips = FromBullet(body[0].getOrigin()) - glm::normalize(FromBullet(body[0].getRotation())) * center;
  handBackShift = bodyHips - (targets.position[0] - targets.rotation[0] * center);
}

void PuppetImpl::BlendHandBack() {
  const float blend = owner.settings().kinematicBlendTime;
  const float w = blend > 0.0f ? 1.0f - static_cast<float>(clock - kinematicSince) / blend : 0.0f;
  if (w <= 0.0f) return;
  // The ragdoll's last pose fades off the animated one (solved afresh, never read back from
  // bones this blend may have written a frame ago).
  Vec3 rootPosition;
  Quat rootRotation;
  RootPose(rootPosition, rootRotation);
  HumanoidWorldPose world;
  SolveHumanoidPose(rootPosition, rootRotation, AnimatedPose(), world);
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const size_t b = static_cast<size_t>(RagdollPartInfoOf(i).bone);
    Transform* bone = bones[b].Get();
    if (!bone) continue;
    const Quat q = glm::normalize(glm::slerp(IdentityQuat(), handBackTurn[Idx(i)], w) * world.rotation[b]);
    if (i == 0)
      bone->SetPositionAndRotation(world.position[b] + handBackShift * w, q);
    else
      bone->SetRotation(q);
  }
}

void PuppetImpl::MapToSkeleton() {
  if (Alive() && partsKinematic) BlendHandBack();
  if (!Mapped()) return;
  // Parts are listed parents first, so each bone's world rotation lands after its parent's.
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const RagdollPartInfo& info = RagdollPartInfoOf(i);
    Transform* bone = bones[static_cast<size_t>(info.bone)].Get();
    if (!bone) continue;
    const btTransform& t = bt[Idx(i)]->getWorldTransform();
    const Quat q = glm::normalize(FromBullet(t.getRotation()));
    if (i == 0)
      bone->SetPositionAndRotation(FromBullet(t.getOrigin()) - q * info.center, q);
    else
      bone->SetRotation(q);
  }
}

// ---- the character ----

Rigidbody* PuppetImpl::ControllerBody() const {
  if (Component* c = controller.Get()) return c->gameObject().GetComponent<Rigidbody>();
  if (const Transform* t = target.Get()) return t->gameObject().GetComponentInParent<Rigidbody>();
  return nullptr;
}

void PuppetImpl::DriveController(bool on) {
  if (auto* c = static_cast<CharacterMovementController*>(controller.Get())) c->SetDrivingEnabled(on);
}

void PuppetImpl::MoveRoot(const Vec3& position, const Quat& rotation) {
  if (auto* c = static_cast<CharacterMovementController*>(controller.Get())) {
    c->Teleport(position, rotation);
    return;
  }
  Transform* t = target.Get();
  if (!t) t = &owner.transform();
  t->SetPositionAndRotation(position, rotation);
}

}  // namespace platform

/*
 * Joins the ragdoll's rigid bodies with Bullet constraints and steers them towards a target pose.
 * Build makes a hinge, or a cone limit plus a separate cone muscle, for each part but the pelvis,
 * hands them to the sink and keeps raw pointers and joint frames. Drive uses these to set the
 * joint motors and also changes body velocities directly, so Build must come first and the
 * constraints must stay alive. Two shared flags decide which constraints act, and the gap queries
 * compare the stored frames in world space.
 */
#include "platform/ragdoll/internal/RagdollRig.h"

#include <algorithm>
#include <cmath>

#include "platform/ragdoll/internal/BulletConvert.h"

namespace platform {

namespace {

// Orthonormal basis whose X axis is `x`, Y as close to `hint` as possible.
btMatrix3x3 BasisFromX(const btVector3& x, const btVector3& hint) {
  btVector3 y = hint - x * x.dot(hint);
  if (y.length2() < 1e-8f) y = btVector3(0, 0, 1) - x * x.z();
  y.normalize();
  const btVector3 z = x.cross(y);
  // The matrix is filled row by row, so the three axes end up as its columns.
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Shortens without turning: with a limit of 20, a length of 30 is scaled by 20/30. A zero vector
// fails the test, so it never reaches the division.
btVector3 ClampLength(const btVector3& v, float maxLength) {
  const float len2 = v.length2();
  if (len2 > maxLength * maxLength) return v * (maxLength / std::sqrt(len2));
  return v;
}

float Radians(float degrees) { return degrees * SIMD_PI / 180.0f; }

constexpr int kMuscleIterations = 10;

}  // namespace

void RagdollRig::Build(const std::array<btRigidBody*, kRagdollPartCount>& bodies,
                       const std::array<btTransform, kRagdollPartCount>& bind, const ConstraintSink& sink) {
  m_Bodies = bodies;
  for (int i = 1; i < kRagdollPartCount; ++i) {
    const RagdollPartInfo& info = RagdollPartInfoOf(i);
    Joint& j = m_Joints[static_cast<size_t>(i)];
    j.part = i;
    j.parent = info.parent;
    j.maxTorque = info.maxTorque;
    const btTransform& ta = bind[static_cast<size_t>(info.parent)];
    const btTransform& tb = bind[static_cast<size_t>(i)];
    // The joint sits at the child bone's origin: the part centre minus its offset.
    const btVector3 pivot = tb * ToBullet(-info.center);
    btRigidBody* a = bodies[static_cast<size_t>(info.parent)];
    btRigidBody* b = bodies[static_cast<size_t>(i)];

    if (info.joint == RagdollJoint::Hinge) {
      // Hinge axis (frame Z) along the bone's X axis; frame X down the limb.
      const btVector3 axis = tb.getBasis() * btVector3(1, 0, 0);
      // The part's centre must lie away from the joint, or there is no direction to normalise.
      const btVector3 along = (tb.getOrigin() - pivot).normalized();
      btMatrix3x3 basis;
      const btVector3 y = axis.cross(along);
      basis.setValue(along.x(), y.x(), axis.x(), along.y(), y.y(), axis.y(), along.z(), y.z(), axis.z());
      const btTransform joint(basis, pivot);
      // The same bind frame is expressed in both bodies, so the hinge angle is zero in the bind
      // pose and the limits count from there.
      j.frameA = ta.inverse() * joint;
      j.frameB = tb.inverse() * joint;
      auto hinge = std::make_unique<btHingeConstraint>(*a, *b, j.frameA, j.frameB, false);
      // Bullet's hinge angle turns the other way round the axis from the bone's rotation.
      hinge->setLimit(-Radians(info.hingeMaxDegrees), -Radians(info.hingeMinDegrees), 0.9f, 0.6f, 1.0f);
      hinge->enableAngularMotor(true, 0.0f, 0.0f);
      // The raw pointer is taken before the move, because the sink receives ownership.
      j.limit = hinge.get();
      sink(std::move(hinge));
    } else {
      const btVector3 along = (tb.getOrigin() - pivot).normalized();
      const btMatrix3x3 basis = BasisFromX(along, btVector3(0, 0, 1));
      const btTransform joint(basis, pivot);
      // The parent's frame is tilted so the cone is centred on the middle of the range.
      const btQuaternion tilt(ta.getBasis() * btVector3(1, 0, 0), Radians(info.coneTiltDegrees));
      // Only the parent's side is tilted, which shifts the range: a swing of 45 degrees with a
      // tilt of 20 reaches 65 one way and 25 the other.
      const btTransform jointA(btMatrix3x3(tilt) * basis, pivot);
      j.frameA = ta.inverse() * jointA;
      j.frameB = tb.inverse() * joint;
      const float swing = Radians(info.swingDegrees);
      const float twist = Radians(info.twistDegrees);
      auto limit = std::make_unique<btConeTwistConstraint>(*a, *b, j.frameA, j.frameB);
      limit->setLimit(swing, swing, twist, 1.0f, 0.3f, 1.0f);
      auto muscle = std::make_unique<btConeTwistConstraint>(*a, *b, j.frameA, j.frameB);
      muscle->setAngularOnly(true);
      // Same limits, so the motor target is clamped into the range the limit allows.
      muscle->setLimit(swing, swing, twist, 1.0f, 0.8f, 1.0f);
      muscle->enableMotor(true);
      // The motor is on but has no strength until Drive sets an impulse.
      muscle->setMaxMotorImpulse(0.0f);
      // A drive needs fewer solver passes than a limit: its impulse is capped anyway.
      muscle->setOverrideNumSolverIterations(kMuscleIterations);
      j.limit = limit.get();
      j.muscle = muscle.get();
      sink(std::move(limit));
      sink(std::move(muscle));
    }
  }
}

void RagdollRig::Drive(const RagdollTargets& t, const std::array<float, kRagdollPartCount>& pinWeights,
                       const std::array<float, kRagdollPartCount>& muscleWeights, const PuppetSettings& drive,
                       float dt) {
  // Muscles: each joint towards the target rotation of the child relative to the parent.
  for (int i = 1; i < kRagdollPartCount; ++i) {
    Joint& j = m_Joints[static_cast<size_t>(i)];
    const float weight = std::clamp(muscleWeights[static_cast<size_t>(i)], 0.0f, 1.0f);
    // A torque limit over one step is an impulse: weight 0.3, strength 1 and 100 N·m over 0.02 s
    // allow 0.6 N·m·s.
    const float impulse = weight * drive.muscleStrength * j.maxTorque * dt;
    // Bullet's motors want the parent's rotation as seen from the child, hence the inverse on the
    // child's side.
    const btQuaternion qAinB =
        ToBullet(glm::inverse(t.rotation[static_cast<size_t>(i)]) * t.rotation[static_cast<size_t>(j.parent)]);
    if (j.muscle) {
      const btQuaternion qc = j.frameB.getRotation().inverse() * qAinB * j.frameA.getRotation();
      j.muscle->setMaxMotorImpulse(impulse);
      j.muscle->setMotorTargetInConstraintSpace(qc.normalized());
    } else {
      auto* hinge = static_cast<btHingeConstraint*>(j.limit);
      hinge->setMaxMotorImpulse(impulse);
      hinge->setMotorTarget(qAinB.normalized(), dt);
    }
  }

  // Pins: pelvis and shins in world space, the rest relative to where the pelvis really is.
  btRigidBody* pelvis = m_Bodies[0];
  const btTransform pelvisNow = pelvis->getWorldTransform();
  const btTransform pelvisTargetInv = ToBullet(t.position[0], t.rotation[0]).inverse();
  const btVector3 pelvisVel = pelvis->getLinearVelocity();
  const float maxDv = drive.maxPinAcceleration * dt;
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const float pin = std::clamp(pinWeights[static_cast<size_t>(i)], 0.0f, 1.0f);
    if (pin <= 0.0f) continue;
    const RagdollPartInfo& info = RagdollPartInfoOf(i);
    btRigidBody* body = m_Bodies[static_cast<size_t>(i)];
    btVector3 target = ToBullet(t.position[static_cast<size_t>(i)]);
    btVector3 targetVel = ToBullet(t.velocity[static_cast<size_t>(i)]);
    if (!info.worldPin) {
      // Carries the target over to the real pelvis: a part planned 0.5 m up the pelvis's own axis
      // stays 0.5 m up that axis when the pelvis has moved or tipped, so these pins hold the
      // body's shape and not its place.
      target = pelvisNow * (pelvisTargetInv * target);
      targetVel = pelvisVel + targetVel - ToBullet(t.velocity[0]);
    }
    const btVector3 err = target - body->getWorldTransform().getOrigin();
    // A pin of 0.5 to the power 4 is 0.0625; an error of 0.25 m at falloff 2 divides that by 1.5,
    // leaving about 0.04 of the wanted velocity change.
    const float w = std::pow(pin, drive.pinPow) / (1.0f + drive.pinFalloff * err.length());
    // The speed that would close the pinStrength share of the error in one step: 0.25 m at 0.6 and
    // 0.02 s asks for 7.5 m/s, which covers 0.15 m. dt must be above zero.
    const btVector3 desired = targetVel + err * (drive.pinStrength / dt);
    const btVector3 dv = ClampLength((desired - body->getLinearVelocity()) * w, maxDv);
    body->setLinearVelocity(body->getLinearVelocity() + dv);
  }

  // The pelvis also turns towards its target rotation, which keeps the body upright.
  const float pelvisPin = std::pow(std::clamp(pinWeights[0], 0.0f, 1.0f), drive.pinPow);
  if (pelvisPin > 0.0f) {
    btQuaternion err = ToBullet(t.rotation[0]) * pelvisNow.getRotation().inverse();
    // A quaternion and its negative are the same rotation; a positive w picks the short way round,
    // 10 degrees instead of 350.
    if (err.w() < 0) err = -err;
    const float angle = err.getAngle();
    btVector3 rotErr(0, 0, 0);
    if (angle > 1e-5f) rotErr = err.getAxis() * angle;
    const btVector3 desired = ToBullet(t.pelvisAngularVelocity) + rotErr * (drive.pelvisTurnStrength / dt);
    const btVector3 dw =
        ClampLength((desired - pelvis->getAngularVelocity()) * pelvisPin, drive.maxPelvisAngularAcceleration * dt);
    pelvis->setAngularVelocity(pelvis->getAngularVelocity() + dw);
  }
}

void RagdollRig::SetJointsEnabled(bool enabled) {
  m_JointsEnabled = enabled;
  for (int i = 1; i < kRagdollPartCount; ++i) {
    Joint& j = m_Joints[static_cast<size_t>(i)];
    if (j.muscle) {
      j.muscle->setEnabled(enabled);
      // A cone limit needs both flags, so enabling the joints does not bring back limits that were
      // disengaged earlier.
      j.limit->setEnabled(enabled && m_LimitsEngaged);
    } else if (j.limit) {
      j.limit->setEnabled(enabled);
    }
  }
}

void RagdollRig::SetLimitsEngaged(bool engaged) {
  if (m_LimitsEngaged == engaged) return;
  m_LimitsEngaged = engaged;
  for (int i = 1; i < kRagdollPartCount; ++i) {
    Joint& j = m_Joints[static_cast<size_t>(i)];
    if (!j.muscle) continue;
    // With its limit off, the muscle must also hold the two bodies together at the pivot, so it
    // stops being angular only. Hinges have no separate muscle and keep their limits.
    j.muscle->setAngularOnly(engaged);
    j.limit->setEnabled(m_JointsEnabled && engaged);
  }
}

void RagdollRig::CapSpeeds(float maxSpeed, float maxAngularSpeed) {
  for (btRigidBody* body : m_Bodies) {
    if (body->isStaticOrKinematicObject()) continue;
    const btVector3 v = body->getLinearVelocity();
    if (v.length2() > maxSpeed * maxSpeed) body->setLinearVelocity(ClampLength(v, maxSpeed));
    const btVector3 w = body->getAngularVelocity();
    if (w.length2() > maxAngularSpeed * maxAngularSpeed) body->setAngularVelocity(ClampLength(w, maxAngularSpeed));
  }
}

float RagdollRig::MaxJointGap() const {
  float gap = 0.0f;
  for (int i = 1; i < kRagdollPartCount; ++i) gap = std::max(gap, JointGap(i).length());
  return gap;
}

btVector3 RagdollRig::JointGap(int part) const {
  const Joint& j = m_Joints[static_cast<size_t>(part)];
  const btVector3 a = m_Bodies[static_cast<size_t>(j.parent)]->getWorldTransform() * j.frameA.getOrigin();
  const btVector3 b = m_Bodies[static_cast<size_t>(part)]->getWorldTransform() * j.frameB.getOrigin();
  // Points from the child's anchor to the parent's, so moving the child part by this vector closes
  // the joint.
  return a - b;
}

}  // namespace platform

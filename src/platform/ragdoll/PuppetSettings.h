#pragma once

namespace platform {

/// Tuning of a puppet: balance, unpinning, get-up and the drives. Defaults suit the 1.2 m
/// character of the shared skeleton.
struct PuppetSettings {
  // Balance.
  /// A part this far (m) from its target knocks the puppet over (scaled per part).
  float knockOutDistance = 0.4f;
  /// Below this mass-weighted mean pin weight the body can no longer stand.
  float minMeanPinWeight = 0.25f;

  // Unpinning.
  /// Contact impulse (N·s) that removes one whole unit of pin weight.
  float collisionResistance = 20.0f;
  /// Contact impulses up to this (N·s) never unpin (footsteps, brushing).
  float collisionThreshold = 4.0f;
  /// Share of an unpin passed to the parent part, the child parts and the rest of the limb group.
  float unpinParents = 0.5f;
  float unpinChildren = 0.5f;
  float unpinGroup = 0.25f;
  /// Pin weight regained per second while balanced.
  float regainPinSpeed = 1.0f;
  /// Muscle weight while off balance: the body stays loosely in shape.
  float unpinnedMuscleWeight = 0.3f;

  // Get-up.
  /// Seconds off balance before the first try.
  float getUpDelay = 1.2f;
  /// The pelvis must be slower than this (m/s) and resting on something.
  float getUpMaxSpeed = 0.4f;
  /// Length of the get-up motion, seconds.
  float getUpDuration = 1.4f;
  /// Failed tries before the body is put back on its feet directly.
  int maxGetUpTries = 3;

  // Kinematic normal mode.
  /// Balanced and untouched this long (s) after a contact woke it, the puppet goes kinematic again.
  float kinematicReturnDelay = 1.0f;
  /// It also waits until every part is within this share of its knock-out distance of its pose.
  float kinematicReturnOffset = 0.5f;
  /// Seconds over which the skeleton blends from the ragdoll back to the animation then.
  float kinematicBlendTime = 0.25f;
  /// A puppet woken again within the delay of going back waits twice as long next time, up to
  /// this many times the delay.
  float maxKinematicReturnBackoff = 4.0f;
  /// Another puppet's simulated part counts as a touch (to wake, or to keep awake) only with
  /// a blow above the collision threshold, one that can cost balance, or with this much
  /// overlap (m, about a limb's thickness): in a crowd, limbs brushing or leaning would
  /// otherwise wake one body after another, and two neighbours would keep waking each other in
  /// turn. Two kinematic puppets' parts never meet at all.
  float minPuppetContactDepth = 0.1f;
  /// Whether touching static geometry wakes a kinematic puppet (off: only moving bodies do).
  bool activateOnStaticCollisions = false;
  /// Unmapped mode: how long (s) after a contact the ragdoll is still shown on the skeleton.
  float unmappedShowTime = 1.0f;

  // Drives.
  /// Share of the position error the pins remove per step (before the weight).
  float pinStrength = 0.6f;
  /// Pin weights are raised to this power: half-unpinned parts are already loose.
  float pinPow = 4.0f;
  /// Pins weaken with the error: weight / (1 + falloff * error in m).
  float pinFalloff = 2.0f;
  /// Caps the pin's velocity change per second (m/s²) so pins never yank.
  float maxPinAcceleration = 300.0f;
  /// Share of the pelvis rotation error removed per step.
  float pelvisTurnStrength = 0.25f;
  float maxPelvisAngularAcceleration = 600.0f;
  /// Scales every joint's torque.
  float muscleStrength = 1.0f;
  /// Speed caps of every part (m/s, rad/s): no tunnelling, no explosions.
  float maxSpeed = 20.0f;
  float maxAngularSpeed = 30.0f;
};

}  // namespace platform

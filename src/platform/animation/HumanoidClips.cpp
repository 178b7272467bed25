/*
 * Generates a humanoid's animation clips in code and wires them into a state machine. Each clip
 * function chains calls on a ClipMaker, which turns fractions of the clip length and angles in
 * degrees into curves on bone tracks. Looping clips lean on sine waves, while the one-shot clips
 * use keys at chosen moments. MakeCharacterController gives the clips their states and adds the
 * transitions, whose order decides which one wins; CharacterController keeps one such controller
 * for shared use.
 */
#include "platform/animation/HumanoidClips.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace platform {

namespace {

using B = HumanoidBone;
using Points = std::vector<std::pair<float, float>>;
enum Axis { X, Y, Z };

// Angles in degrees. On this skeleton +X pitches a bone's top forward and swings a hanging
// limb backward; +Z swings a hanging limb towards +X (the right arm out, the left arm in).
class ClipMaker {
 public:
  ClipMaker(const char* name, float length, bool loop)
      : m_Clip(std::make_shared<AnimationClip>(name)), m_Length(length) {
    m_Clip->SetLength(length);
    m_Clip->SetLoop(loop);
  }

  /// Smooth keys at fractions (0…1) of the clip.
  ClipMaker& Keys(B bone, Axis axis, const Points& points) {
    // This assigns a whole curve to one axis and does not add to an earlier one, so two motions on
    // the same bone and axis have to be combined in a single call.
    Channel(m_Clip->Track(HumanoidBonePath(bone)).rotation, axis) = AnimationCurve::Smooth(Scaled(points), false);
    return *this;
  }
  /// base + amp·sin(2π(cycles·s + phase)) over the clip, seamless when looping.
  ClipMaker& Wave(B bone, Axis axis, float base, float amp, int cycles = 1, float phase = 0.0f) {
    Channel(m_Clip->Track(HumanoidBonePath(bone)).rotation, axis) = WaveCurve(base, amp, cycles, phase);
    return *this;
  }
  /// Mirrored pair: the right side gets the negated Y/Z angles (mirror about the body's middle).
  ClipMaker& WavePair(B left, B right, Axis axis, float base, float amp, int cycles, float phase, float rightPhase) {
    // Idle's arms about Z, with base -6 and amp 2.5, get -8.5 to -3.5 on the left and 3.5 to 8.5
    // on the right, both outward. About X the sign is kept, and phases half a cycle apart make the
    // limbs alternate.
    const float sign = axis == X ? 1.0f : -1.0f;
    Wave(left, axis, base, amp, cycles, phase);
    return Wave(right, axis, sign * base, sign * amp, cycles, rightPhase);
  }
  ClipMaker& KeysPair(B left, B right, Axis axis, const Points& points) {
    Points mirrored = points;
    if (axis != X)
      for (auto& p : mirrored) p.second = -p.second;
    Keys(left, axis, points);
    return Keys(right, axis, mirrored);
  }
  ClipMaker& HipsWave(Axis axis, float base, float amp, int cycles = 1, float phase = 0.0f) {
    Channel(m_Clip->Track(HumanoidBonePath(B::Hips)).position, axis) = WaveCurve(base, amp, cycles, phase);
    return *this;
  }
  ClipMaker& HipsKeys(Axis axis, const Points& points) {
    Channel(m_Clip->Track(HumanoidBonePath(B::Hips)).position, axis) = AnimationCurve::Smooth(Scaled(points), false);
    return *this;
  }
  std::shared_ptr<AnimationClip> Done() { return m_Clip; }

 private:
  static AnimationCurve& Channel(Vec3Curves& c, Axis axis) { return axis == X ? c.x : (axis == Y ? c.y : c.z); }
  Points Scaled(Points points) const {
    // Scales a copy, so the caller's list keeps its fractions. In the 0.45 s jump, a key at 0.2
    // lands at 0.09 s.
    for (auto& p : points) p.first *= m_Length;
    return points;
  }
  AnimationCurve WaveCurve(float base, float amp, int cycles, float phase) const {
    // Eight intervals per cycle keep faster waves in shape: 2 cycles give 17 points. A count below
    // 1 still gets 8, which avoids dividing by zero below.
    const int samples = 8 * (cycles < 1 ? 1 : cycles);
    Points points;
    for (int i = 0; i <= samples; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(samples);
      // The phase is a fraction of one cycle, not of the clip. Idle's hips, with base 0.496, amp
      // 0.004 and phase 0.25, start at their top of 0.5 and reach 0.492 halfway.
      const float v = base + amp * std::sin(6.2831853f * (static_cast<float>(cycles) * s + phase));
      points.emplace_back(s * m_Length, v);
    }
    // With whole cycles both ends fall on the same point of the sine, but rounding can leave them
    // slightly apart.
    points.back().second = points.front().second;  // exact seam
    return AnimationCurve::Smooth(points, true);
  }

  std::shared_ptr<AnimationClip> m_Clip;
  float m_Length;
};

// Hips curves hold absolute positions, so standing heights are written as offsets from this value,
// and the one-shot clips end on it.
constexpr float kHipsY = 0.5f;  // bind height of the hips

}  // namespace

std::shared_ptr<AnimationClip> HumanoidClips::Idle() {
  ClipMaker m("Idle", 2.4f, true);
  // The arm phases 0.2 and 0.7 about X are half a cycle apart, so one arm drifts forward as the
  // other drifts back.
  m.HipsWave(Y, kHipsY - 0.004f, 0.004f, 1, 0.25f)
      .Wave(B::Spine, X, 1.0f, 1.5f, 1)
      .Wave(B::Chest, X, -1.0f, 2.5f, 1, 0.05f)  // breathing: the chest rises and falls
      .Wave(B::Chest, Z, 0.0f, 1.2f, 1, 0.3f)
      .Wave(B::Head, Y, 0.0f, 10.0f, 1, 0.1f)  // a slow look around
      .Wave(B::Head, X, -2.0f, 2.0f, 2)
      .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -6.0f, 2.5f, 1, 0.0f, 0.0f)
      .WavePair(B::LeftUpperArm, B::RightUpperArm, X, 2.0f, 2.0f, 1, 0.2f, 0.7f)
      .WavePair(B::LeftLowerArm, B::RightLowerArm, X, -10.0f, 3.0f, 1, 0.1f, 0.6f)
      .WavePair(B::LeftUpperLeg, B::RightUpperLeg, Z, -2.0f, 0.8f, 1, 0.0f, 0.0f);
  return m.Done();
}

std::shared_ptr<AnimationClip> HumanoidClips::Run() {
  // Two steps per cycle: the hips dip at each foot contact and bounce up in between.
  ClipMaker m("Run", 0.6f, true);
  // Left and right limbs are half a cycle apart. A quarter into the loop the left thigh is at -5 -
  // 38 = -43, forward, and the right at 33, while the left arm is at 45, back. The knees stay
  // between 7 and 83, so they do not bend the wrong way.
  m.HipsWave(Y, kHipsY - 0.02f, 0.035f, 2, 0.0f)
      .Wave(B::Hips, Y, 0.0f, 9.0f, 1, 0.0f)  // the pelvis turns with the leading leg
      .Wave(B::Hips, X, 8.0f, 2.0f, 2, 0.1f)
      .Wave(B::Hips, Z, 0.0f, 4.0f, 1, 0.25f)
      .Wave(B::Spine, X, 12.0f, 3.0f, 2, 0.1f)   // leaning into the run
      .Wave(B::Chest, Y, 0.0f, -13.0f, 1, 0.0f)  // shoulders counter the hips
      .Wave(B::Head, X, -8.0f, 2.5f, 2, 0.35f)
      .Wave(B::Head, Y, 0.0f, 5.0f, 1, 0.0f)
      // Legs: forward is negative X; the knee folds most while the leg swings through.
      .Wave(B::LeftUpperLeg, X, -5.0f, -38.0f, 1, 0.0f)
      .Wave(B::RightUpperLeg, X, -5.0f, -38.0f, 1, 0.5f)
      .Wave(B::LeftLowerLeg, X, 45.0f, 38.0f, 1, 0.25f)
      .Wave(B::RightLowerLeg, X, 45.0f, 38.0f, 1, 0.75f)
      .Wave(B::LeftFoot, X, -5.0f, 15.0f, 1, 0.1f)
      .Wave(B::RightFoot, X, -5.0f, 15.0f, 1, 0.6f)
      // Arms swing against the legs, elbows bent, a little out from the body.
      .Wave(B::LeftUpperArm, X, 0.0f, 45.0f, 1, 0.0f)
      .Wave(B::RightUpperArm, X, 0.0f, 45.0f, 1, 0.5f)
      .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -14.0f, 4.0f, 2, 0.0f, 0.0f)
      .Wave(B::LeftLowerArm, X, -70.0f, 15.0f, 1, 0.25f)
      .Wave(B::RightLowerArm, X, -70.0f, 15.0f, 1, 0.75f)
      .WavePair(B::LeftHand, B::RightHand, Z, -8.0f, 6.0f, 1, 0.0f, 0.5f);
  return m.Done();
}

std::shared_ptr<AnimationClip> HumanoidClips::Jump() {
  // A short crouch, the push-off, then arms thrown up and legs tucked.
  ClipMaker m("Jump", 0.45f, false);
  // The crouch is deepest at 0.09 s and the hips peak at about 0.2 s. The last pose is not a
  // standing one: the arms end at -135, the angle Fall's arms swing about.
  m.HipsKeys(Y, {{0.0f, kHipsY}, {0.2f, kHipsY - 0.06f}, {0.45f, kHipsY + 0.02f}, {1.0f, kHipsY}})
      .Keys(B::Spine, X, {{0.0f, 5.0f}, {0.2f, 18.0f}, {0.5f, -8.0f}, {1.0f, 0.0f}})
      .Keys(B::Head, X, {{0.0f, 0.0f}, {0.2f, -10.0f}, {0.5f, -15.0f}, {1.0f, -6.0f}})
      .KeysPair(B::LeftUpperArm, B::RightUpperArm, Z,
                {{0.0f, -10.0f}, {0.2f, -20.0f}, {0.55f, -150.0f}, {1.0f, -135.0f}})
      .KeysPair(B::LeftUpperArm, B::RightUpperArm, X, {{0.0f, 0.0f}, {0.2f, 35.0f}, {0.55f, -20.0f}, {1.0f, -10.0f}})
      .KeysPair(B::LeftLowerArm, B::RightLowerArm, X, {{0.0f, -20.0f}, {0.5f, -10.0f}, {1.0f, -30.0f}})
      .KeysPair(B::LeftUpperLeg, B::RightUpperLeg, X, {{0.0f, 0.0f}, {0.2f, -35.0f}, {0.45f, 5.0f}, {1.0f, -45.0f}})
      .KeysPair(B::LeftLowerLeg, B::RightLowerLeg, X, {{0.0f, 0.0f}, {0.2f, 60.0f}, {0.45f, 5.0f}, {1.0f, 70.0f}})
      .KeysPair(B::LeftFoot, B::RightFoot, X, {{0.0f, 0.0f}, {0.2f, -20.0f}, {0.45f, 30.0f}, {1.0f, 15.0f}});
  return m.Done();
}

std::shared_ptr<AnimationClip> HumanoidClips::Fall() {
  // Arms up and flailing, legs pedalling.
  ClipMaker m("Fall", 0.8f, true);
  // The right arm runs a quarter cycle off the left about Z, so the two sides are not mirror
  // images. No curve drives the hips here, so ClipSample::BlendWith keeps the other clip's hips
  // values unmixed.
  m.Wave(B::Spine, X, -6.0f, 3.0f, 2)
      .Wave(B::Chest, Z, 0.0f, 5.0f, 1, 0.2f)
      .Wave(B::Head, X, -12.0f, 4.0f, 2, 0.1f)
      .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -135.0f, 22.0f, 2, 0.0f, 0.25f)
      .WavePair(B::LeftUpperArm, B::RightUpperArm, X, -10.0f, 25.0f, 1, 0.0f, 0.5f)
      .WavePair(B::LeftLowerArm, B::RightLowerArm, X, -25.0f, 20.0f, 2, 0.1f, 0.6f)
      .WavePair(B::LeftHand, B::RightHand, Z, 0.0f, 25.0f, 4, 0.0f, 0.5f)
      .Wave(B::LeftUpperLeg, X, -25.0f, 30.0f, 1, 0.0f)
      .Wave(B::RightUpperLeg, X, -25.0f, 30.0f, 1, 0.5f)
      .Wave(B::LeftLowerLeg, X, 45.0f, 30.0f, 1, 0.25f)
      .Wave(B::RightLowerLeg, X, 45.0f, 30.0f, 1, 0.75f);
  return m.Done();
}

std::shared_ptr<AnimationClip> HumanoidClips::GetUpFromBelly() {
  // Face down, push up with the arms, knees under the body, stand and shake it off.
  ClipMaker m("GetUpFromBelly", 1.3f, false);
  // The hips' pitch unwinds from 85, face down, to 0 while their height climbs from 0.14 to 0.5
  // and the Z offset closes from -0.35, so these three curves have to be retimed together. The
  // last arm keys, -6 about Z and -10 at the elbows, equal the bases of Idle's waves, which leaves
  // the fade to Idle little to cover.
  m.HipsKeys(Y, {{0.0f, 0.14f}, {0.3f, 0.2f}, {0.55f, 0.3f}, {0.8f, kHipsY + 0.01f}, {1.0f, kHipsY}})
      .HipsKeys(Z, {{0.0f, -0.35f}, {0.55f, -0.15f}, {0.85f, 0.0f}, {1.0f, 0.0f}})
      .Keys(B::Hips, X, {{0.0f, 85.0f}, {0.3f, 70.0f}, {0.55f, 45.0f}, {0.8f, 5.0f}, {1.0f, 0.0f}})
      .Keys(B::Spine, X, {{0.0f, 0.0f}, {0.3f, -20.0f}, {0.6f, 10.0f}, {1.0f, 0.0f}})
      .Keys(B::Head, X, {{0.0f, -40.0f}, {0.4f, -30.0f}, {0.8f, -5.0f}, {0.9f, 5.0f}, {1.0f, 0.0f}})
      .Keys(B::Head, Y, {{0.0f, 0.0f}, {0.85f, 0.0f}, {0.92f, 12.0f}, {1.0f, 0.0f}})
      .KeysPair(B::LeftUpperArm, B::RightUpperArm, X, {{0.0f, -80.0f}, {0.3f, -85.0f}, {0.6f, -40.0f}, {1.0f, 0.0f}})
      .KeysPair(B::LeftUpperArm, B::RightUpperArm, Z, {{0.0f, -25.0f}, {0.5f, -15.0f}, {1.0f, -6.0f}})
      .KeysPair(B::LeftLowerArm, B::RightLowerArm, X, {{0.0f, -60.0f}, {0.3f, -10.0f}, {0.6f, -30.0f}, {1.0f, -10.0f}})
      .KeysPair(B::LeftUpperLeg, B::RightUpperLeg, X,
                {{0.0f, -10.0f}, {0.3f, -70.0f}, {0.55f, -60.0f}, {0.8f, -5.0f}, {1.0f, 0.0f}})
      .KeysPair(B::LeftLowerLeg, B::RightLowerLeg, X,
                {{0.0f, 10.0f}, {0.3f, 100.0f}, {0.55f, 80.0f}, {0.8f, 8.0f}, {1.0f, 0.0f}});
  return m.Done();
}

std::shared_ptr<AnimationClip> HumanoidClips::GetUpFromBack() {
  // On the back, sit up, roll forward onto the feet, stand.
  ClipMaker m("GetUpFromBack", 1.4f, false);
  // The pitch starts at -80, lying back, and the Z offset on the opposite side from the belly
  // clip. The pitch passes upright to 20 at 0.84 s, leaning over the bent legs before they
  // straighten.
  m.HipsKeys(Y, {{0.0f, 0.12f}, {0.3f, 0.14f}, {0.6f, 0.25f}, {0.85f, kHipsY + 0.01f}, {1.0f, kHipsY}})
      .HipsKeys(Z, {{0.0f, 0.3f}, {0.5f, 0.15f}, {0.85f, 0.0f}, {1.0f, 0.0f}})
      .Keys(B::Hips, X, {{0.0f, -80.0f}, {0.3f, -30.0f}, {0.6f, 20.0f}, {0.85f, 4.0f}, {1.0f, 0.0f}})
      .Keys(B::Spine, X, {{0.0f, 0.0f}, {0.3f, 35.0f}, {0.6f, 25.0f}, {1.0f, 0.0f}})
      .Keys(B::Head, X, {{0.0f, 25.0f}, {0.3f, 20.0f}, {0.7f, -5.0f}, {1.0f, 0.0f}})
      .KeysPair(B::LeftUpperArm, B::RightUpperArm, X, {{0.0f, 20.0f}, {0.3f, -60.0f}, {0.6f, -70.0f}, {1.0f, 0.0f}})
      .KeysPair(B::LeftUpperArm, B::RightUpperArm, Z, {{0.0f, -40.0f}, {0.4f, -20.0f}, {1.0f, -6.0f}})
      .KeysPair(B::LeftLowerArm, B::RightLowerArm, X, {{0.0f, -10.0f}, {0.5f, -30.0f}, {1.0f, -10.0f}})
      .KeysPair(B::LeftUpperLeg, B::RightUpperLeg, X,
                {{0.0f, -5.0f}, {0.3f, -90.0f}, {0.6f, -80.0f}, {0.85f, -5.0f}, {1.0f, 0.0f}})
      .KeysPair(B::LeftLowerLeg, B::RightLowerLeg, X,
                {{0.0f, 15.0f}, {0.3f, 110.0f}, {0.6f, 95.0f}, {0.85f, 8.0f}, {1.0f, 0.0f}});
  return m.Done();
}

// Indices 1 to 6 have their own case; 0, negative and larger values fall to the default, so an
// unknown index still yields a clip, named Dance0.
std::shared_ptr<AnimationClip> HumanoidClips::Dance(int index) {
  switch (index) {
    case 1: {  // Side sway: hips swing, arms wave overhead like a crowd
      ClipMaker m("Dance1", 1.6f, true);
      // Spine and hips share a phase but have opposite amplitudes, so the torso bends against the
      // hips. The forearms use plain Waves, not a WavePair, and so lean to the same side together.
      // An amplitude of 0 holds the upper arms at -160 and 160.
      m.HipsWave(X, 0.0f, 0.05f, 1)
          .HipsWave(Y, kHipsY - 0.02f, 0.015f, 2, 0.25f)
          .Wave(B::Hips, Z, 0.0f, 10.0f, 1, 0.5f)
          .Wave(B::Spine, Z, 0.0f, -14.0f, 1, 0.5f)
          .Wave(B::Head, Z, 0.0f, 12.0f, 1, 0.4f)
          .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -160.0f, 0.0f, 1, 0.0f, 0.0f)
          .Wave(B::LeftUpperArm, X, 0.0f, 0.0f)
          .Wave(B::LeftLowerArm, Z, 0.0f, 25.0f, 1, 0.5f)
          .Wave(B::RightLowerArm, Z, 0.0f, 25.0f, 1, 0.5f)
          .WavePair(B::LeftUpperLeg, B::RightUpperLeg, X, -5.0f, 8.0f, 2, 0.0f, 0.5f)
          .WavePair(B::LeftLowerLeg, B::RightLowerLeg, X, 12.0f, 10.0f, 2, 0.0f, 0.5f);
      return m.Done();
    }
    case 2: {  // Disco point: right arm up-and-across, left hand on the hip
      ClipMaker m("Dance2", 1.0f, true);
      // The right arm's keys repeat their first value at 1.0, because Keys, unlike WaveCurve, does
      // not close the loop itself.
      m.HipsWave(Y, kHipsY - 0.02f, 0.02f, 2, 0.25f)
          .Wave(B::Hips, Y, 0.0f, 15.0f, 1)
          .Wave(B::Chest, Y, 0.0f, -10.0f, 1)
          .Wave(B::Head, X, -5.0f, 6.0f, 2)
          .Keys(B::RightUpperArm, Z, {{0.0f, 150.0f}, {0.25f, 150.0f}, {0.5f, 20.0f}, {0.75f, 20.0f}, {1.0f, 150.0f}})
          .Keys(B::RightUpperArm, X, {{0.0f, -20.0f}, {0.25f, -20.0f}, {0.5f, -40.0f}, {0.75f, -40.0f}, {1.0f, -20.0f}})
          .Keys(B::RightLowerArm, X, {{0.0f, 0.0f}, {0.5f, -10.0f}, {1.0f, 0.0f}})
          .Wave(B::LeftUpperArm, Z, -45.0f, 3.0f, 2)
          .Wave(B::LeftLowerArm, X, -100.0f, 0.0f)
          .Wave(B::LeftLowerArm, Z, 60.0f, 0.0f)
          .Wave(B::LeftUpperLeg, X, -10.0f, 10.0f, 2)
          .Wave(B::LeftLowerLeg, X, 20.0f, 15.0f, 2, 0.25f)
          .Wave(B::RightUpperLeg, Z, 8.0f, 4.0f, 2);
      return m.Done();
    }
    case 3: {  // Arm wave: arms out, a wave rolling from one hand to the other
      ClipMaker m("Dance3", 1.2f, true);
      // The phases step by 0.1 from hand to hand, and a larger phase peaks earlier. The right
      // hand, at 0.6, therefore leads and the left hand comes last, with 0.12 s between
      // neighbouring joints.
      m.HipsWave(Y, kHipsY - 0.015f, 0.012f, 2)
          .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -88.0f, 0.0f, 1, 0.0f, 0.0f)
          .Wave(B::LeftHand, Z, 0.0f, 35.0f, 1, 0.0f)
          .Wave(B::LeftLowerArm, Z, 0.0f, 30.0f, 1, 0.1f)
          .Wave(B::LeftUpperArm, Y, 0.0f, 12.0f, 1, 0.2f)
          .Wave(B::Chest, Z, 0.0f, 8.0f, 1, 0.3f)
          .Wave(B::RightUpperArm, Y, 0.0f, 12.0f, 1, 0.4f)
          .Wave(B::RightLowerArm, Z, 0.0f, 30.0f, 1, 0.5f)
          .Wave(B::RightHand, Z, 0.0f, 35.0f, 1, 0.6f)
          .Wave(B::Head, Z, 0.0f, 10.0f, 1, 0.3f)
          .WavePair(B::LeftLowerLeg, B::RightLowerLeg, X, 10.0f, 8.0f, 2, 0.0f, 0.0f);
      return m.Done();
    }
    case 4: {  // Chicken: elbows flap, head pecks, knees pump
      ClipMaker m("Dance4", 0.8f, true);
      // Four cycles in 0.8 s make a flap and a peck every 0.2 s, twice the rate of the hips and
      // legs.
      m.HipsWave(Y, kHipsY - 0.04f, 0.025f, 2)
          .Wave(B::Spine, X, 20.0f, 5.0f, 2)
          .Wave(B::Head, X, -15.0f, 18.0f, 4)
          .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -45.0f, 25.0f, 4, 0.0f, 0.0f)
          .WavePair(B::LeftUpperArm, B::RightUpperArm, X, 20.0f, 0.0f, 1, 0.0f, 0.0f)
          .WavePair(B::LeftLowerArm, B::RightLowerArm, X, -120.0f, 10.0f, 4, 0.0f, 0.0f)
          .WavePair(B::LeftUpperLeg, B::RightUpperLeg, X, -30.0f, 10.0f, 2, 0.0f, 0.0f)
          .WavePair(B::LeftLowerLeg, B::RightLowerLeg, X, 50.0f, 15.0f, 2, 0.0f, 0.0f)
          .WavePair(B::LeftUpperLeg, B::RightUpperLeg, Z, -12.0f, 3.0f, 2, 0.0f, 0.0f);
      return m.Done();
    }
    case 5: {  // Twist: hips and shoulders turn against each other, arms out and swinging
      ClipMaker m("Dance5", 1.0f, true);
      // For the feet, the mirrored sign and the half-cycle offset cancel out, so both turn the
      // same way at once. Equal phases would turn the toes in and out instead.
      m.HipsWave(Y, kHipsY - 0.05f, 0.03f, 2, 0.25f)
          .Wave(B::Hips, Y, 0.0f, 35.0f, 1)
          .Wave(B::Chest, Y, 0.0f, -55.0f, 1)
          .Wave(B::Head, Y, 0.0f, 15.0f, 1)
          .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -70.0f, 10.0f, 2, 0.0f, 0.0f)
          .WavePair(B::LeftLowerArm, B::RightLowerArm, X, -60.0f, 20.0f, 1, 0.0f, 0.5f)
          .WavePair(B::LeftUpperLeg, B::RightUpperLeg, X, -20.0f, 8.0f, 2, 0.0f, 0.0f)
          .WavePair(B::LeftLowerLeg, B::RightLowerLeg, X, 40.0f, 15.0f, 2, 0.25f, 0.25f)
          .WavePair(B::LeftFoot, B::RightFoot, Y, 0.0f, 30.0f, 1, 0.0f, 0.5f);
      return m.Done();
    }
    case 6: {  // Jumping jacks
      ClipMaker m("Dance6", 0.9f, true);
      // Arms and legs share key times, so they open together by 0.36 s and close by 0.855 s. The
      // hips peak once in each half.
      const Points arms = {{0.0f, -8.0f}, {0.4f, -165.0f}, {0.55f, -165.0f}, {0.95f, -8.0f}, {1.0f, -8.0f}};
      const Points legs = {{0.0f, -2.0f}, {0.4f, -18.0f}, {0.55f, -18.0f}, {0.95f, -2.0f}, {1.0f, -2.0f}};
      m.HipsKeys(Y, {{0.0f, kHipsY - 0.03f},
                     {0.2f, kHipsY + 0.06f},
                     {0.45f, kHipsY - 0.02f},
                     {0.7f, kHipsY + 0.06f},
                     {1.0f, kHipsY - 0.03f}})
          .KeysPair(B::LeftUpperArm, B::RightUpperArm, Z, arms)
          .KeysPair(B::LeftUpperLeg, B::RightUpperLeg, Z, legs)
          .KeysPair(B::LeftLowerArm, B::RightLowerArm, Z, {{0.0f, 0.0f}, {0.45f, -15.0f}, {1.0f, 0.0f}})
          .Wave(B::Head, X, -4.0f, 6.0f, 2)
          .WavePair(B::LeftLowerLeg, B::RightLowerLeg, X, 10.0f, 10.0f, 2, 0.25f, 0.25f);
      return m.Done();
    }
    default: {  // Bounce and clap overhead
      ClipMaker m("Dance0", 1.0f, true);
      // Both arms share a phase, so the mirrored pair closes and parts together, twice per loop.
      m.HipsWave(Y, kHipsY - 0.035f, 0.03f, 2, 0.25f)
          .Wave(B::Spine, X, 4.0f, 4.0f, 2)
          .Wave(B::Head, X, -6.0f, 8.0f, 2, 0.1f)
          .Wave(B::Head, Y, 0.0f, 12.0f, 1)
          .WavePair(B::LeftUpperArm, B::RightUpperArm, Z, -150.0f, 18.0f, 2, 0.0f, 0.0f)
          .WavePair(B::LeftLowerArm, B::RightLowerArm, Z, 25.0f, 20.0f, 2, 0.0f, 0.0f)
          .WavePair(B::LeftUpperLeg, B::RightUpperLeg, X, -15.0f, 12.0f, 2, 0.25f, 0.25f)
          .WavePair(B::LeftLowerLeg, B::RightLowerLeg, X, 30.0f, 25.0f, 2, 0.25f, 0.25f);
      return m.Done();
    }
  }
}

std::shared_ptr<const AnimatorController> HumanoidClips::CharacterController() {
  // Built on the first call, once even with several threads, and then shared as const. A caller
  // that wants to change a controller uses MakeCharacterController, which builds new clips and
  // states on each call.
  static const std::shared_ptr<const AnimatorController> shared = MakeCharacterController();
  return shared;
}

std::shared_ptr<AnimatorController> HumanoidClips::MakeCharacterController() {
  auto c = std::make_shared<AnimatorController>();
  // True by default because Idle leaves for Jump when this is false, which would make a new
  // character start by jumping.
  c->AddBool("IsGrounded", true);
  c->AddBool("IsRunning", false);
  c->AddBool("Dance", false);
  c->AddInteger("DanceIdx", 0);
  c->AddInteger("GetUp", 0);

  const int idle = c->AddState("Idle", Idle());
  const int run = c->AddState("Run", Run());
  const int jump = c->AddState("Jump", Jump());
  const int fall = c->AddState("Fall", Fall());
  const int belly = c->AddState("GetUpFromBelly", GetUpFromBelly());
  const int back = c->AddState("GetUpFromBack", GetUpFromBack());
  int dances[kDanceCount];
  for (int i = 0; i < kDanceCount; ++i) dances[i] = c->AddState("Dance" + std::to_string(i), Dance(i));
  c->SetDefaultState(idle);

  // Getting up wins over everything, then dancing.
  c->AddAnyStateTransition(belly).Equals("GetUp", 1).Duration(0.15f);
  c->AddAnyStateTransition(back).Equals("GetUp", 2).Duration(0.15f);
  for (int i = 0; i < kDanceCount; ++i) {
    // A new DanceIdx fades straight into that dance, and an index without a state matches nothing.
    // Without the GetUp test, Dance could pull the character out of a get-up state while GetUp is
    // still set.
    c->AddAnyStateTransition(dances[i]).If("Dance").Equals("DanceIdx", i).Equals("GetUp", 0).Duration(0.25f);
    c->AddTransition(dances[i], idle).IfNot("Dance").Duration(0.25f);
  }
  // These pass once GetUp is back at 0 and the clip has played through. Run comes first because
  // Idle's conditions also hold when running and would win.
  for (int g : {belly, back}) {
    c->AddTransition(g, run).Equals("GetUp", 0).If("IsRunning").ExitTime(1.0f).Duration(0.2f);
    c->AddTransition(g, idle).Equals("GetUp", 0).ExitTime(1.0f).Duration(0.2f);
  }
  // Losing the ground is tested before the run and stop switches, so a character that does both at
  // once goes to Jump.
  c->AddTransition(idle, jump).IfNot("IsGrounded").Duration(0.08f);
  c->AddTransition(run, jump).IfNot("IsGrounded").Duration(0.08f);
  c->AddTransition(idle, run).If("IsRunning").Duration(0.15f);
  c->AddTransition(run, idle).IfNot("IsRunning").Duration(0.2f);
  // The exit time holds off landing until 0.3 × 0.45 s = 0.135 s of the jump, even if the ground
  // is back sooner.
  c->AddTransition(jump, run).If("IsGrounded").If("IsRunning").ExitTime(0.3f).Duration(0.1f);
  c->AddTransition(jump, idle).If("IsGrounded").ExitTime(0.3f).Duration(0.12f);
  // With no parameter test, this takes a finished jump into Fall. If the character is grounded by
  // then, the landing transitions above are found first.
  c->AddTransition(jump, fall).ExitTime(1.0f).Duration(0.2f);
  c->AddTransition(fall, run).If("IsGrounded").If("IsRunning").Duration(0.1f);
  c->AddTransition(fall, idle).If("IsGrounded").Duration(0.15f);
  return c;
}

}  // namespace platform

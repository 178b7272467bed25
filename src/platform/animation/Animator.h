#pragma once
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/ClipCursor.h"
#include "platform/animation/ClipSample.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Object.h"

namespace platform {

class AnimatorController;
struct AnimatorTransition;

/// Runs an AnimatorController on its object: parameter values, the current state, and
/// cross-fades between states. On a humanoid (a "Hips" bone below the object) the blended
/// pose is kept as the PoseSource pose and, unless turned off, written onto the bones.
class Animator : public AnimationPlayer, public PoseSource {
 public:
  /// Starts over in the controller's default state with default parameter values.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return m_Controller.get(); }

  /// Parameters by name. Unknown names are reported once and ignored (reads give false / 0).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  /// Playback rate of states, exit times and cross-fades; negative counts as 0.
  float speed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed < 0.0f ? 0.0f : speed; }

  /// Jumps to a state now (no cross-fade). Unknown names are ignored.
  void Play(const std::string& stateName);
  int currentState() const { return m_State; }
  const std::string& CurrentStateName() const;
  /// The state being faded in, or -1.
  int nextState() const { return m_Next; }
  bool IsInTransition() const { return m_Next >= 0; }
  /// Played time of the current state in clip lengths.
  float CurrentNormalizedTime() const;

  /// A skeleton below the object and a controller whose clips animate bones. (A container
  /// above a character, animated by plain clips, leaves the character's bones alone.)
  bool IsHumanoid() const { return m_HasBones && m_AnimatesBones; }
  /// Looks the bones up again (after the skeleton below the object was rebuilt).
  void Rebind();
  /// Whether the pose is written onto the bones (a consumer may take CurrentPose instead).
  void SetWriteBones(bool write) { m_WriteBones = write; }

  const HumanoidPose& CurrentPose() const override { return m_Pose; }

  void Awake() override;
  void Evaluate(float dt) override;

 private:
  bool Check(const AnimatorTransition& t, float normalizedTime, float previousTime, bool looping) const;
  const AnimatorTransition* ChooseTransition() const;
  void EnterState(int state);
  bool AdvanceState(int state, ClipCursor& cursor, float dt, unsigned generation);
  void SampleAndWrite();
  int ParameterFor(const std::string& name, bool wantBool) const;

  std::shared_ptr<const AnimatorController> m_Controller;
  std::vector<int> m_Values;
  int m_State = -1;
  int m_Next = -1;
  float m_FadeElapsed = 0.0f;
  float m_FadeDuration = 0.0f;
  ClipCursor m_Cursor;
  ClipCursor m_NextCursor;
  float m_Speed = 1.0f;
  unsigned m_Generation = 0;

  bool m_HasBones = false;
  bool m_AnimatesBones = false;
  bool m_WriteBones = true;
  std::array<Ref<Transform>, kHumanoidBoneCount> m_Bones{};
  HumanoidPose m_Pose;
  ClipSample m_Sample, m_NextSample;
  mutable std::set<std::string> m_Warned;
};

}  // namespace platform

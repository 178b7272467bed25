#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class AnimationClip;

/// The kind of a controller parameter.
enum class AnimatorParameterType { Bool, Int };

/// A parameter and the value each animator starts with.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  int defaultValue = 0;  // bools: 0 or 1
};

/// How a condition tests its parameter (see AnimatorCondition).
enum class AnimatorConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

/// One test of a parameter: If / IfNot for bools, the others compare an integer.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int threshold = 0;
};

/// A way out of a state (or out of any state when `from` is kAnyState). It is taken when all
/// conditions hold and, with `hasExitTime`, the state has played `exitTime` of its clip
/// (normalised; below 1 on a looping clip it means that point of every loop). The next state
/// starts at its beginning and is cross-faded in over `duration` seconds of playback time.
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.1f;
  /// An any-state transition may restart the state it leads to.
  bool canTransitionToSelf = false;

  /// Builders for content code: add a condition, an exit time or the cross-fade
  /// length, and return the transition for chaining.
  AnimatorTransition& When(const std::string& parameter, AnimatorConditionMode mode, int threshold = 0) {
    conditions.push_back({parameter, mode, threshold});
    return *this;
  }
  AnimatorTransition& If(const std::string& parameter) { return When(parameter, AnimatorConditionMode::If); }
  AnimatorTransition& IfNot(const std::string& parameter) { return When(parameter, AnimatorConditionMode::IfNot); }
  AnimatorTransition& Equals(const std::string& parameter, int value) {
    return When(parameter, AnimatorConditionMode::Equals, value);
  }
  AnimatorTransition& ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
  AnimatorTransition& Duration(float seconds) {
    duration = seconds;
    return *this;
  }
};

/// A state: its clip (shared, looping as the clip says) and playback speed.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
};

/// Shared description of a state machine: parameters, states with clips, transitions.
/// Animators on many objects may use one controller; each keeps its own parameter values.
class AnimatorController {
 public:
  /// Adds a parameter with the value animators start with; returns its index.
  int AddBool(const std::string& name, bool defaultValue = false);
  int AddInteger(const std::string& name, int defaultValue = 0);
  /// Index of a parameter, or -1.
  int ParameterIndex(const std::string& name) const;
  const std::vector<AnimatorParameter>& parameters() const { return m_Parameters; }

  /// Adds a state; the first one added is the default state unless SetDefaultState is used.
  int AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  int StateIndex(const std::string& name) const;
  const std::vector<AnimatorState>& states() const { return m_States; }
  int defaultState() const { return m_DefaultState; }
  void SetDefaultState(int state) { m_DefaultState = state; }

  /// Adds a transition; any-state transitions are checked before a state's own, each list in
  /// the order added. The reference is valid until the next transition is added.
  AnimatorTransition& AddTransition(int from, int to);
  AnimatorTransition& AddAnyStateTransition(int to) { return AddTransition(AnimatorTransition::kAnyState, to); }
  const std::vector<AnimatorTransition>& transitions() const { return m_Transitions; }

 private:
  int AddParameter(const std::string& name, AnimatorParameterType type, int defaultValue);

  std::vector<AnimatorParameter> m_Parameters;
  std::unordered_map<std::string, int> m_ParameterIndex;
  std::vector<AnimatorState> m_States;
  std::vector<AnimatorTransition> m_Transitions;
  int m_DefaultState = 0;
};

}  // namespace platform

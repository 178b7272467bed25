/*
 * Fills the tables of a state machine: parameters, states and transitions are appended to vectors,
 * and adding a parameter or state returns the index that refers to it from then on. Adding does
 * not reorder, so earlier indices stay valid. Transitions share one list in the order added, and
 * their two ends are stored without being checked against the states.
 */
#include "platform/animation/AnimatorController.h"

namespace platform {

int AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type, int defaultValue) {
  auto it = m_ParameterIndex.find(name);
  if (it != m_ParameterIndex.end()) {
    // Adding a known name again replaces its type and default in place, so its old index still
    // holds.
    m_Parameters[static_cast<size_t>(it->second)] = {name, type, defaultValue};
    return it->second;
  }
  const int index = static_cast<int>(m_Parameters.size());
  m_Parameters.push_back({name, type, defaultValue});
  m_ParameterIndex[name] = index;
  return index;
}

int AnimatorController::AddBool(const std::string& name, bool defaultValue) {
  return AddParameter(name, AnimatorParameterType::Bool, defaultValue ? 1 : 0);
}

int AnimatorController::AddInteger(const std::string& name, int defaultValue) {
  return AddParameter(name, AnimatorParameterType::Int, defaultValue);
}

int AnimatorController::ParameterIndex(const std::string& name) const {
  auto it = m_ParameterIndex.find(name);
  return it == m_ParameterIndex.end() ? -1 : it->second;
}

int AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed) {
  m_States.push_back({name, std::move(clip), speed});
  return static_cast<int>(m_States.size()) - 1;
}

// With duplicate names, the state added first wins.
int AnimatorController::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < m_States.size(); ++i)
    if (m_States[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
  AnimatorTransition& t = m_Transitions.emplace_back();
  t.from = from;
  t.to = to;
  return t;
}

}  // namespace platform

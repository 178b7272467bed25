#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace platform {

struct AnimationEvent;

/// Base of the components that play clips (Animation, Animator): they are stepped by the
/// AnimationSystem after Update on scaled time, and they deliver clip events.
class AnimationPlayer : public Component {
 public:
  /// Binds an event name to an operation; events that carry no callback of their own are
  /// resolved here when they fire (e.g. "SetText" reading the event's string parameter).
  void BindEvent(const std::string& functionName, std::function<void(const AnimationEvent&)> fn);
  void UnbindEvent(const std::string& functionName);

  /// Advances playback by `dt` seconds of scaled time and writes the sampled values.
  virtual void Evaluate(float dt) = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void FireEvent(const AnimationEvent& event);

 private:
  std::map<std::string, std::function<void(const AnimationEvent&)>> m_Bindings;
  std::map<std::string, bool> m_WarnedUnbound;
};

}  // namespace platform

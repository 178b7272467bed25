/*
 * Registers players with the animation system while they are enabled and routes clip events to
 * their receivers. An event's own callback takes precedence, and the name bindings are consulted
 * only when it has none. An event that finds no receiver is dropped with a warning.
 */
#include "platform/animation/AnimationPlayer.h"

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

void AnimationPlayer::BindEvent(const std::string& functionName, std::function<void(const AnimationEvent&)> fn) {
  m_Bindings[functionName] = std::move(fn);
}

void AnimationPlayer::UnbindEvent(const std::string& functionName) { m_Bindings.erase(functionName); }

void AnimationPlayer::OnEnable() { scene().engine().Service<AnimationSystem>().Add(this); }

void AnimationPlayer::OnDisable() {
  if (auto* system = scene().engine().TryService<AnimationSystem>()) system->Remove(this);
}

void AnimationPlayer::FireEvent(const AnimationEvent& event) {
  if (event.callback) {
    event.callback(gameObject());
    return;
  }
  // A name bound to an empty function is treated like an unbound one.
  auto it = m_Bindings.find(event.functionName);
  if (it != m_Bindings.end() && it->second) {
    // A copy: the operation may rebind or unbind itself.
    auto fn = it->second;
    fn(event);
    return;
  }
  // Looking up a new name inserts false, so each name is logged once per player, even if it is
  // bound and unbound again later.
  if (!m_WarnedUnbound[event.functionName])
    Log::Warning("animation event '" + event.functionName + "' on '" + gameObject().name + "' has no receiver");
  m_WarnedUnbound[event.functionName] = true;
}

}  // namespace platform

/*
 * Switches a component on and off, and hands its routines and timed calls to the scene with this
 * as their owner. m_EnableCalled pairs OnEnable with OnDisable, so SetEnabled runs neither twice
 * in a row. The accessors read through m_GameObject, so the component must be attached first.
 */
#include "platform/core/Component.h"

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {
// A function-local static is built on first use, so Set also works from other files' static
// initialisers.
std::unordered_map<std::type_index, int>& Orders() {
  static std::unordered_map<std::type_index, int> orders;
  return orders;
}
}  // namespace

void ExecutionOrder::Set(std::type_index type, int order) { Orders()[type] = order; }
int ExecutionOrder::Of(std::type_index type) {
  auto it = Orders().find(type);
  return it == Orders().end() ? 0 : it->second;
}

Component::~Component() = default;

Transform& Component::transform() const { return m_GameObject->transform(); }
Scene& Component::scene() const { return m_GameObject->scene(); }

bool Component::isActiveAndEnabled() const { return m_Enabled && m_GameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  // The flag is already stored, but no callback runs before Awake, during destruction or on an
  // inactive object.
  if (!m_Awoken || m_DestroyRequested || !m_GameObject->activeInHierarchy()) return;
  if (enabled) {
    if (!m_EnableCalled) {
      m_EnableCalled = true;
      OnEnable();
    }
  } else if (m_EnableCalled) {
    // Cleared before the callback, so SetEnabled(true) inside OnDisable counts as a fresh enable.
    m_EnableCalled = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!m_GameObject->activeInHierarchy() || m_DestroyRequested) {
    Log::Warning("a routine cannot start on the inactive object '" + m_GameObject->name + "'");
    return {};
  }
  return scene().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopRoutinesOf(this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
  // The -1 stands in for a repeat interval: this call fires once.
  scene().AddInvoke(this, std::move(fn), seconds, -1.0f);
}
void Component::InvokeRepeating(std::function<void()> fn, float seconds, float repeatSeconds) {
  scene().AddInvoke(this, std::move(fn), seconds, repeatSeconds);
}
void Component::CancelInvoke() { scene().CancelInvokes(this); }
bool Component::IsInvoking() const { return scene().HasInvokes(this); }

}  // namespace platform

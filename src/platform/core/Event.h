#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// A UI-style event with two listener lists: listeners bound by the scene (content wiring)
/// and listeners added by code. RemoveAllListeners clears only the code-added ones, so scene
/// wiring survives it. Scene-bound listeners run first.
template <class... Args>
class Event {
 public:
  /// A listener, and the id that removes it again.
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint64_t;

  /// Scene wiring: kept by RemoveAllListeners.
  void AddPersistentListener(Listener fn) { m_Persistent.push_back(std::move(fn)); }

  /// Adds a code listener; keep the id to remove it.
  ListenerId AddListener(Listener fn) {
    const ListenerId id = ++m_NextId;
    m_Runtime.push_back({id, std::move(fn)});
    return id;
  }
  /// Removes one code listener (an unknown id is ignored).
  void RemoveListener(ListenerId id) {
    for (size_t i = 0; i < m_Runtime.size(); ++i) {
      if (m_Runtime[i].first == id) {
        m_Runtime.erase(m_Runtime.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  /// Removes every code listener; the scene wiring stays.
  void RemoveAllListeners() { m_Runtime.clear(); }

  /// Listeners of each kind (tests).
  size_t PersistentListenerCount() const { return m_Persistent.size(); }
  size_t ListenerCount() const { return m_Runtime.size(); }

  /// Calls every listener; a listener may add or remove listeners while this runs (the
  /// change takes effect on the next Invoke).
  void Invoke(Args... args) const {
    if (m_Persistent.empty() && m_Runtime.empty()) return;
    const auto persistent = m_Persistent;
    const auto runtime = m_Runtime;
    for (const auto& fn : persistent) fn(args...);
    for (const auto& entry : runtime) entry.second(args...);
  }

 private:
  std::vector<Listener> m_Persistent;
  std::vector<std::pair<ListenerId, Listener>> m_Runtime;
  ListenerId m_NextId = 0;
};

}  // namespace platform

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Scene;
class Collider;
struct ComponentOrder;
struct Collision;

/// Per-type execution order: lower values run first within each step (Awake, Start,
/// Update, LateUpdate, FixedUpdate). Types without an entry use 0.
class ExecutionOrder {
 public:
  /// Gives `type` its place; set before the scene is built.
  static void Set(std::type_index type, int order);
  template <class T>
  static void Set(int order) {
    Set(std::type_index(typeid(T)), order);
  }
  /// The place of `type` (0 when never set).
  static int Of(std::type_index type);
};

/// Base of all behaviour attached to game objects. Lifecycle: Awake when the object first
/// becomes active (after the whole template or scene has been built), OnEnable, Start before
/// the first Update, then Update / LateUpdate / FixedUpdate each frame while enabled and
/// active, OnDisable, OnDestroy at the end of the frame in which it was destroyed.
class Component : public Object {
 public:
  ~Component() override;

  /// The object this component sits on (it outlives the component).
  GameObject& gameObject() const { return *m_GameObject; }
  /// That object's transform and scene.
  Transform& transform() const;
  Scene& scene() const;

  /// The component's own enabled flag; a disabled one gets no Update calls.
  bool enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy: it gets calls now.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  /// Starts a routine owned by this component; its first step runs now. It stops when the
  /// component is destroyed or its object is deactivated. Not started on an inactive object.
  RoutineId StartRoutine(Routine routine);
  /// Stops one routine (an id already finished is ignored), or all of them.
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Calls `fn` after `seconds` of scaled time (while this component exists).
  void Invoke(std::function<void()> fn, float seconds);
  /// Calls `fn` after `seconds`, then every `repeatSeconds`.
  void InvokeRepeating(std::function<void()> fn, float seconds, float repeatSeconds);
  /// Cancels every pending delayed call; IsInvoking tells whether any is pending.
  void CancelInvoke();
  bool IsInvoking() const;

  /// Lifecycle and physics callbacks, in the order the class comment gives; the trigger and
  /// collision ones come after the fixed step in which the contact began or ended.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}

  /// Whether Start and Awake have run.
  bool IsStarted() const { return m_Started; }
  bool IsAwake() const { return m_Awoken; }
  /// True from the moment Destroy was asked for this component or its object.
  bool IsDestroying() const { return m_DestroyRequested; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  friend struct ComponentOrder;

  enum Callbacks : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

  GameObject* m_GameObject = nullptr;
  int m_Order = 0;
  uint32_t m_TypeRank = 0;  // groups a type's calls within one order (see Scene::MergePending)
  uint64_t m_Sequence = 0;
  uint8_t m_Callbacks = 0;
  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_EnableCalled = false;
  bool m_Started = false;
  bool m_DestroyRequested = false;
  bool m_Dead = false;
};

/// dynamic_cast<T*>(c) with the answer kept per concrete type: the library's cast walks the
/// class tree comparing type names at every level, and components are looked up by type
/// many times a frame. The offset from the component to its T part is fixed for a concrete
/// type, so the first cast of each type is the only real one.
template <class T>
T* ComponentCast(Component* c) {
  using Target = std::remove_const_t<T>;
  if (!c) return nullptr;
  struct Known {
    const std::type_info* type;
    std::ptrdiff_t offset;  // kNotA when the concrete type is no T
  };
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  thread_local std::vector<Known> known;
  const std::type_info* type = &typeid(*c);
  char* base = reinterpret_cast<char*>(c);
  for (const Known& k : known)
    if (k.type == type) return k.offset == kNotA ? nullptr : reinterpret_cast<Target*>(base + k.offset);
  Target* t = dynamic_cast<Target*>(c);
  known.push_back({type, t ? reinterpret_cast<char*>(t) - base : kNotA});
  return t;
}
template <class T>
T* ComponentCast(const Component* c) {
  return ComponentCast<const std::remove_const_t<T>>(const_cast<Component*>(c));
}

}  // namespace platform

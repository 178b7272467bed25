#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

/// Base of everything a Ref can point at (game objects, transforms, components).
/// Each live object owns one slot of a process-wide table; destroying it bumps the slot's
/// generation so every handle to it tests as absent from then on.
class Object {
 public:
  /// Takes a slot; the destructor frees it and bumps its generation.
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// The handle parts Ref copies (index 0 is never used).
  uint32_t SlotIndex() const { return m_SlotIndex; }
  uint32_t SlotGeneration() const { return m_SlotGeneration; }

  /// Live object behind a slot, or nullptr when the generation no longer matches.
  static Object* Resolve(uint32_t index, uint32_t generation);
  /// Number of live objects (leak reports, tests).
  static size_t LiveCount();

 private:
  uint32_t m_SlotIndex = 0;
  uint32_t m_SlotGeneration = 0;
};

/// Generational handle to an Object-derived T. Index 0 is "none".
template <class T>
class Ref {
 public:
  Ref() = default;
  /// None.
  Ref(std::nullptr_t) {}
  /// Refers to `target` (none when null); tests as absent once it is destroyed.
  Ref(T* target) {  // NOLINT: implicit on purpose, handles are made from pointers everywhere
    if (target) {
      m_Index = target->SlotIndex();
      m_Generation = target->SlotGeneration();
    }
  }
  /// From a handle of a derived type.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  /// The target, or nullptr once it has been destroyed.
  T* Get() const {
    if (m_Index == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(m_Index, m_Generation));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  /// Checked downcast: absent when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  /// Same target slot and generation (two absent handles to different targets differ).
  bool operator==(const Ref& o) const { return m_Index == o.m_Index && m_Generation == o.m_Generation; }
  bool operator!=(const Ref& o) const { return !(*this == o); }
  /// True when the handle was never set (a destroyed target is not "never set").
  bool IsNone() const { return m_Index == 0; }

 private:
  uint32_t m_Index = 0;
  uint32_t m_Generation = 0;
};

}  // namespace platform

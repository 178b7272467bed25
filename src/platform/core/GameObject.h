#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

/// A scene object: name, active flag, layer, transform and components.
class GameObject : public Object {
 public:
  /// Made by the scene (Scene::CreateObject, Instantiate), never directly.
  GameObject(Scene& scene, std::string objectName);
  ~GameObject() override;

  /// Name used by Find and Transform::Find.
  std::string name;

  /// The object's transform (lives as long as the object) and its scene.
  Transform& transform() { return m_Transform; }
  const Transform& transform() const { return m_Transform; }
  Scene& scene() const { return *m_Scene; }

  /// Layer 0–31: physics collision matrix and camera culling.
  int layer() const { return m_Layer; }
  void SetLayer(int layer);
  /// Sets the layer of this object and its whole subtree.
  void SetLayerRecursively(int layer);

  /// Own active flag, and whether it and every ancestor are active (only then it gets calls).
  bool activeSelf() const { return m_ActiveSelf; }
  bool activeInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool active);

  /// Keeps this object's root alive across LoadScene.
  void DontDestroyOnLoad();
  bool IsPersistent() const;
  bool IsDestroying() const { return m_DestroyRequested; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    // The component's constructor runs before Attach sets m_GameObject, so it cannot reach its
    // object or siblings yet. The pointer returned below is not owning; the object keeps the
    // component.
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    // If T only inherits Update, &T::Update still has the type of a Component member pointer, so
    // the bit stays clear.
    uint8_t callbacks = 0;
    // A type that declares its own Update (anywhere below Component) is dispatched.
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) callbacks |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) callbacks |= Component::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
      callbacks |= Component::kFixedUpdate;
    Attach(std::move(owned), std::type_index(typeid(T)), callbacks);
    return c;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Components)
      if (!c->m_Dead)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
      if (!c->m_Dead)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object has no active descendants, so the whole branch can be skipped.
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : m_Transform.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &m_Transform; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  /// Components in the order they were added; the object owns them.
  const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : m_Transform.children()) child->gameObject().CollectInChildren(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> c, std::type_index type, uint8_t callbacks);
  void OnParentChanged();
  void RefreshActiveInHierarchy();

  Scene* m_Scene;
  // Declared before m_Components, so components are destroyed first and the transform still exists
  // in their destructors.
  Transform m_Transform;
  std::vector<std::unique_ptr<Component>> m_Components;
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  // Caches m_ActiveSelf combined with the parent's same flag: a child with m_ActiveSelf true under
  // an inactive parent holds false here.
  bool m_ActiveInHierarchy = true;
  // IsPersistent reads this from the root, so a value on a child has no effect while it has a
  // parent.
  bool m_Persistent = false;
  bool m_DestroyRequested = false;
  bool m_InBuild = false;
  size_t m_SceneIndex = 0;
};

template <class T>
T* Component::GetComponent() const {
  return m_GameObject->GetComponent<T>();
}

}  // namespace platform

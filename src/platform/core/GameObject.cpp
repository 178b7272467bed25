#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), m_Scene(&scene), m_Transform(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) { m_Layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : m_Transform.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = m_Transform.parent();
  const bool now = m_ActiveSelf && (!p || p->gameObject().m_ActiveInHierarchy);
  if (now == m_ActiveInHierarchy) return;
  m_ActiveInHierarchy = now;
  if (now) {
    m_Scene->OnObjectActivated(this);
  } else {
    m_Scene->OnObjectDeactivated(this);
  }
  for (Transform* c : m_Transform.children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::DontDestroyOnLoad() { m_Transform.root()->gameObject().m_Persistent = true; }

bool GameObject::IsPersistent() const {
  return const_cast<Transform&>(m_Transform).root()->gameObject().m_Persistent;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::type_index type, uint8_t callbacks) {
  Component* raw = c.get();
  raw->m_GameObject = this;
  raw->m_Order = ExecutionOrder::Of(type);
  raw->m_Callbacks = callbacks;
  m_Components.push_back(std::move(c));
  m_Scene->OnComponentAttached(raw);
}

}  // namespace platform

#include "platform/core/GameObject.h"

#include <unordered_map>
#include <utility>
#include <vector>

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
  // Settle the flags of the whole subtree first, then call back parent first: a parent's
  // Awake or OnEnable must already see its children as active.
  std::vector<std::pair<GameObject*, bool>> changed;
  auto settle = [&changed](auto& self, GameObject* go) -> void {
    const Transform* p = go->m_Transform.parent();
    const bool now = go->m_ActiveSelf && (!p || p->gameObject().m_ActiveInHierarchy);
    if (now == go->m_ActiveInHierarchy) return;
    go->m_ActiveInHierarchy = now;
    changed.emplace_back(go, now);
    for (Transform* c : go->m_Transform.children()) self(self, &c->gameObject());
  };
  settle(settle, this);
  for (auto [go, active] : changed) {
    if (go->m_ActiveInHierarchy != active) continue;  // an earlier callback changed it again
    if (active) {
      m_Scene->OnObjectActivated(go);
    } else {
      m_Scene->OnObjectDeactivated(go);
    }
  }
}

void GameObject::DontDestroyOnLoad() { m_Transform.root()->gameObject().m_Persistent = true; }

bool GameObject::IsPersistent() const { return const_cast<Transform&>(m_Transform).root()->gameObject().m_Persistent; }

namespace {
// Types numbered in the order they are first attached: a stable key for grouping calls.
uint32_t TypeRank(std::type_index type) {
  static std::unordered_map<std::type_index, uint32_t> ranks;
  return ranks.try_emplace(type, static_cast<uint32_t>(ranks.size())).first->second;
}
}  // namespace

void GameObject::Attach(std::unique_ptr<Component> c, std::type_index type, uint8_t callbacks) {
  Component* raw = c.get();
  raw->m_GameObject = this;
  raw->m_Order = ExecutionOrder::Of(type);
  raw->m_TypeRank = TypeRank(type);
  raw->m_Callbacks = callbacks;
  m_Components.push_back(std::move(c));
  m_Scene->OnComponentAttached(raw);
}

}  // namespace platform

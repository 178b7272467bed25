#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FramePhases.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/ISelectHandler.h"

namespace platform {

namespace {

template <class Handler>
bool HasHandler(const GameObject& go) {
  for (const auto& c : go.components())
    if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

// The nearest object from `go` upwards with an enabled handler of this kind.
template <class Handler>
GameObject* FindHandlerObject(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

bool Listening(const Component* c) { return c && !c->IsDestroying() && c->isActiveAndEnabled(); }

// Calls `fn` on every enabled handler of this kind on the object. A handler may disable or
// destroy its neighbours, so each one is looked at again just before its call.
template <class Handler, class Fn>
void Execute(const Ref<GameObject>& target, Fn fn) {
  GameObject* go = target.Get();
  if (!go || !go->activeInHierarchy()) return;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : go->components())
    if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers)
    if (Component* c = ref.Get(); Listening(c)) fn(*dynamic_cast<Handler*>(c));
}

std::vector<Ref<Component>> ListeningComponents(GameObject* go) {
  std::vector<Ref<Component>> out;
  if (go && go->activeInHierarchy())
    for (const auto& c : go->components())
      if (Listening(c.get())) out.emplace_back(c.get());
  return out;
}

void Prune(std::vector<Ref<Component>>& handlers) {
  handlers.erase(
      std::remove_if(handlers.begin(), handlers.end(), [](const Ref<Component>& r) { return !Listening(r.Get()); }),
      handlers.end());
}

// Calls `fn` on the handlers of this kind that still follow the press.
template <class Handler, class Fn>
void Deliver(std::vector<Ref<Component>>& handlers, Fn fn) {
  Prune(handlers);
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (!Listening(c)) continue;  // switched off by an earlier handler: pruned below
    if (auto* h = dynamic_cast<Handler*>(c)) fn(*h);
  }
  Prune(handlers);
}

}  // namespace

GameObject* EventSystem::currentSelected() const { return m_Selected.Get(); }

EventSystem::EventSystem(Engine& engine) : m_Engine(engine) {}
EventSystem::~EventSystem() = default;

Vec2 EventSystem::WindowToScreen(const Vec2& window) {
  return {window.x, static_cast<float>(Screen::height()) - window.y};
}

void EventSystem::AddCanvas(Canvas* canvas) {
  if (std::find(m_Canvases.begin(), m_Canvases.end(), canvas) != m_Canvases.end()) return;
  m_Canvases.push_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  m_Canvases.erase(std::remove(m_Canvases.begin(), m_Canvases.end(), canvas), m_Canvases.end());
}

const std::vector<Canvas*>& EventSystem::canvases() {
  // Sort orders may change at any time; a stable sort keeps the enabling order for ties.
  std::stable_sort(m_Canvases.begin(), m_Canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return m_Canvases;
}

void EventSystem::UpdateLayout() {
  FramePhases::Scope phase(FramePhase::UI);
  const std::vector<Canvas*> list = canvases();  // a copy: layout code may enable or disable a canvas
  for (Canvas* c : list) c->UpdateLayout();
}

GameObject* EventSystem::Raycast(const Vec2& screenPoint) {
  const std::vector<Canvas*>& list = canvases();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    m_Scratch.clear();
    (*it)->CollectElements(m_Scratch);
    for (auto e = m_Scratch.rbegin(); e != m_Scratch.rend(); ++e)
      if (e->raycastable && e->graphic->raycastTarget && (!e->clipped || e->clip.Contains(screenPoint)) &&
          e->graphic->HitTest(screenPoint))
        return &e->graphic->gameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  auto it = m_Pointers.find(pointerId);
  return it != m_Pointers.end() && (it->second.data.hit || it->second.press);
}

void EventSystem::SetSelected(GameObject* go) {
  if (m_Selected.Get() == go) return;
  const Ref<GameObject> previous = m_Selected;
  m_Selected = go;
  Execute<ISelectHandler>(previous, [](ISelectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(m_Selected, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::PreFrame() {
  UpdateLayout();
  // Handlers switched off since the last frame stop following their press.
  for (auto& [id, p] : m_Pointers) {
    Prune(p.pressHandlers);
    Prune(p.dragHandlers);
  }
  Input* input = m_Engine.TryService<Input>();
  if (!input) return;
  for (const PointerEvent& e : input->PointerEvents()) {
    Pointer& p = m_Pointers[e.pointerId];
    p.data.pointerId = e.pointerId;
    const Vec2 position = WindowToScreen(e.position);
    switch (e.type) {
      case PointerEvent::Type::Down:
        OnDown(p, position);
        break;
      case PointerEvent::Type::Move:
        OnMove(p, position);
        break;
      case PointerEvent::Type::Up:
        OnUp(p, position);
        break;
    }
  }
  // Touches that ended leave nothing behind; the mouse keeps its hover position.
  for (auto it = m_Pointers.begin(); it != m_Pointers.end();)
    it = !it->second.down && it->first != 0 ? m_Pointers.erase(it) : std::next(it);
}

void EventSystem::BeforeRender() {
  // Laid out again for the picture; nothing is drawn without a renderer (the next frame's
  // input is laid out afresh anyway).
  Renderer* renderer = m_Engine.TryService<Renderer>();
  if (!renderer || dynamic_cast<NullRenderer*>(renderer)) return;
  UpdateLayout();
}

void EventSystem::OnDown(Pointer& p, const Vec2& position) {
  if (p.down) OnUp(p, p.data.position);  // a lost release: finish the old press first
  PointerEventData& d = p.data;
  d.delta = Vec2(0.0f);
  d.position = d.pressPosition = position;
  d.dragging = false;
  d.eligibleForClick = true;
  p.down = true;
  GameObject* hit = Raycast(position);
  d.hit = hit;

  // A press on something that cannot be selected deselects what was.
  SetSelected(FindHandlerObject<ISelectHandler>(hit));

  GameObject* press = FindHandlerObject<IPointerDownHandler>(hit);
  if (!press) press = FindHandlerObject<IPointerClickHandler>(hit);
  GameObject* drag = FindHandlerObject<IDragHandler>(hit);
  p.press = press;
  p.drag = drag;
  p.pressHandlers = ListeningComponents(press);
  p.dragHandlers = ListeningComponents(drag);
  d.pressObject = press;
  Deliver<IPointerDownHandler>(p.pressHandlers, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::OnMove(Pointer& p, const Vec2& position) {
  PointerEventData& d = p.data;
  d.delta = position - d.position;
  d.position = position;
  if (!p.down) {
    d.hit = Raycast(position);
    return;
  }
  if (p.drag && !d.dragging) {
    const Vec2 moved = position - d.pressPosition;
    if (glm::dot(moved, moved) >= dragThreshold * dragThreshold) {
      d.dragging = true;
      d.eligibleForClick = false;
      Deliver<IBeginDragHandler>(p.dragHandlers, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // A press on something else than the dragged object ends here (a button inside a
      // draggable area lets go of its pressed look).
      if (p.press != p.drag) {
        Deliver<IPointerUpHandler>(p.pressHandlers, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        p.press = nullptr;
        p.pressHandlers.clear();
        d.pressObject = nullptr;
      }
    }
  }
  if (d.dragging && d.delta != Vec2(0.0f)) Deliver<IDragHandler>(p.dragHandlers, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::OnUp(Pointer& p, const Vec2& position) {
  PointerEventData& d = p.data;
  if (!p.down) return;
  if (position != d.position) OnMove(p, position);
  d.delta = Vec2(0.0f);
  p.down = false;
  GameObject* hit = Raycast(position);
  d.hit = hit;

  Deliver<IPointerUpHandler>(p.pressHandlers, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // A click needs the release over the same object that took the press.
  if (d.eligibleForClick && p.press && FindHandlerObject<IPointerClickHandler>(hit) == p.press.Get())
    Deliver<IPointerClickHandler>(p.pressHandlers, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging) Deliver<IEndDragHandler>(p.dragHandlers, [&](IEndDragHandler& h) { h.OnEndDrag(d); });

  d.dragging = false;
  d.eligibleForClick = false;
  p.press = nullptr;
  p.drag = nullptr;
  p.pressHandlers.clear();
  p.dragHandlers.clear();
  d.pressObject = nullptr;
}

}  // namespace platform

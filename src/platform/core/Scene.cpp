/*
 * Runs the lifecycle of game objects and components: creation, activation, per-frame callbacks,
 * routines, delayed calls and destruction. A woken component enters two pending lists; RunStarts
 * takes it from one to call Start, and MergePending sorts it from the other into the update lists.
 * Destroy only marks and queues: EndOfFrame calls the last callbacks, takes dead components out of
 * the lists and then frees the memory. Raw component pointers in the lists depend on that order.
 * Callbacks may create, destroy or stop things while a loop runs, so the loops work on copies,
 * swapped-out batches or indices.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform {

// Sorting key shared by every dispatch list: execution order, then creation sequence.
struct ComponentOrder {
  // Sequence numbers are unique per scene, so two different components of equal order never tie
  // and the result does not depend on the sort used.
  bool operator()(const Component* a, const Component* b) const {
    return a->m_Order != b->m_Order ? a->m_Order < b->m_Order : a->m_Sequence < b->m_Sequence;
  }
};

Scene::Scene(Engine& engine) : m_Engine(engine) {}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, name);
  GameObject* go = owned.get();
  // The index is taken before the push, so it names the slot the object is about to fill;
  // RemoveObject finds the object through it.
  go->m_SceneIndex = m_Objects.size();
  m_Objects.push_back(std::move(owned));
  m_Roots.push_back(&go->m_Transform);
  // Marked before SetParent below, so an activation change caused by the new parent is ignored by
  // OnObjectActivated and OnObjectDeactivated until the build ends.
  if (m_BuildDepth > 0) {
    go->m_InBuild = true;
    m_BuildBatch.push_back(go);
  }
  if (parent) go->m_Transform.SetParent(parent, false);
  return go;
}

void Scene::Build(const std::function<void()>& build) {
  ++m_BuildDepth;
  build();
  // Only the outermost build finishes the batch. If a template instantiates another, the depth
  // goes 1, 2, 1, 0 and FinishBuild runs once at 0, so the inner Instantiate returns objects whose
  // Awake has not run yet.
  if (--m_BuildDepth == 0) FinishBuild();
}

GameObject* Scene::Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation, Transform* parent) {
  GameObject* go = nullptr;
  Build([&] {
    go = CreateObject(tpl.name.empty() ? "Object" : tpl.name, parent);
    // The pose is set before the template's build function runs, so code in that function already
    // sees the object in place.
    go->m_Transform.SetPositionAndRotation(position, rotation);
    if (tpl.build) tpl.build(*go);
  });
  return go;
}

GameObject* Scene::Instantiate(const Template& tpl, Transform* parent) {
  GameObject* go = nullptr;
  Build([&] {
    go = CreateObject(tpl.name.empty() ? "Object" : tpl.name, parent);
    if (tpl.build) tpl.build(*go);
  });
  return go;
}

void Scene::FinishBuild() {
  std::vector<GameObject*> batch;
  // Swapped out so that an Awake which starts a build of its own fills a fresh batch instead of
  // growing the one being walked.
  batch.swap(m_BuildBatch);
  std::vector<Component*> comps;
  for (GameObject* go : batch) {
    // Cleared for the whole batch before the first Awake below, so a component that an Awake
    // attaches to a batch object is woken at once by OnComponentAttached. Objects skipped as
    // inactive wake later through OnObjectActivated.
    go->m_InBuild = false;
    if (!go->m_ActiveInHierarchy || go->m_DestroyRequested) continue;
    for (auto& c : go->m_Components) comps.push_back(c.get());
  }
  // Sorted across the whole batch, not object by object: order -5 on the last object wakes before
  // order 0 on the first.
  std::stable_sort(comps.begin(), comps.end(), ComponentOrder{});
  for (Component* c : comps) {
    // An earlier Awake may have deactivated or destroyed a later object of the batch.
    if (c->m_GameObject->m_ActiveInHierarchy && !c->m_DestroyRequested) AwakeAndEnable(c);
  }
}

void Scene::OnComponentAttached(Component* c) {
  c->m_Sequence = ++m_NextComponentSequence;
  GameObject* go = c->m_GameObject;
  if (go->m_InBuild || !go->m_ActiveInHierarchy) return;
  AwakeAndEnable(c);
}

void Scene::AwakeAndEnable(Component* c) {
  // The flag is set before the call, so Awake runs once even if it deactivates and reactivates its
  // own object. Both pending lists get the component here, which also makes this the single way
  // into them.
  if (!c->m_Awoken) {
    c->m_Awoken = true;
    m_PendingDispatch.push_back(c);
    m_PendingStart.push_back(c);
    c->Awake();
  }
  // Tested after Awake, which may have disabled, deactivated or destroyed the component.
  // m_EnableCalled pairs the callbacks: OnDisable is called only where OnEnable was.
  if (c->m_Enabled && !c->m_EnableCalled && !c->m_DestroyRequested && c->m_GameObject->m_ActiveInHierarchy) {
    c->m_EnableCalled = true;
    c->OnEnable();
  }
}

void Scene::OnObjectActivated(GameObject* go) {
  if (go->m_InBuild || go->m_DestroyRequested) return;
  // A copy, because an Awake may add components and so reallocate the object's own list. One added
  // that way is woken by OnComponentAttached.
  std::vector<Component*> comps;
  for (auto& c : go->m_Components) comps.push_back(c.get());
  for (Component* c : comps)
    if (!c->m_DestroyRequested && go->m_ActiveInHierarchy) AwakeAndEnable(c);
}

// Routines are ended here, not paused, so reactivation does not bring them back. Delayed calls
// stay queued and still run while the object is inactive.
void Scene::OnObjectDeactivated(GameObject* go) {
  if (go->m_InBuild) return;
  std::vector<Component*> comps;
  for (auto& c : go->m_Components) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->m_EnableCalled) {
      c->m_EnableCalled = false;
      c->OnDisable();
    }
    StopRoutinesOf(c);
  }
}

GameObject* Scene::Find(const std::string& name) const {
  // Depth-first over active objects only: an inactive match must not hide an active one
  // further on (and an inactive object's subtree is inactive too).
  auto search = [&name](auto& self, Transform* t) -> GameObject* {
    GameObject& go = t->gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    if (go.name == name) return &go;
    for (Transform* c : t->children())
      if (GameObject* found = self(self, c)) return found;
    return nullptr;
  };
  for (Transform* r : m_Roots)
    if (GameObject* found = search(search, r)) return found;
  return nullptr;
}

// ---- destruction ----

void Scene::MarkDestroying(GameObject* go) {
  go->m_DestroyRequested = true;
  for (auto& c : go->m_Components) c->m_DestroyRequested = true;
  for (Transform* t : go->transform().children()) MarkDestroying(&t->gameObject());
}

void Scene::Destroy(GameObject* go, float delaySeconds) {
  if (!go || go->m_DestroyRequested) return;
  if (delaySeconds > 0.0f) {
    // Held by Ref because the object may be gone before the time comes. It is not marked yet and
    // runs normally until then: a delay of 2 given at time 10 is carried out by the first
    // EndOfFrame at time 12 or later.
    m_DelayedDestroys.push_back({Ref<GameObject>(go), Time::time() + delaySeconds});
    return;
  }
  MarkDestroying(go);
  m_DestroyQueue.push_back(go);
}

void Scene::Destroy(Component* c) {
  if (!c || c->m_DestroyRequested) return;
  c->m_DestroyRequested = true;
  m_ComponentDestroyQueue.push_back(c);
}

// Routines and delayed calls are dropped after the callbacks, so those that OnDisable or OnDestroy
// start go too. A component that never woke gets neither callback.
void Scene::RetireComponent(Component* c) {
  if (c->m_Dead) return;
  if (c->m_EnableCalled) {
    c->m_EnableCalled = false;
    c->OnDisable();
  }
  if (c->m_Awoken) c->OnDestroy();
  StopRoutinesOf(c);
  CancelInvokes(c);
  c->m_Dead = true;
  m_ListsNeedCompaction = true;
}

namespace {
// Keeps removed objects allocated until EndOfFrame or Clear empties it; until then the dispatch
// lists and callers further up the stack may still hold pointers to them or their components.
std::vector<std::unique_ptr<GameObject>>& Graveyard() {
  static std::vector<std::unique_ptr<GameObject>> g;
  return g;
}
std::vector<std::unique_ptr<Component>>& ComponentGraveyard() {
  static std::vector<std::unique_ptr<Component>> g;
  return g;
}
}  // namespace

void Scene::DestroyNow(GameObject* go) {
  go->m_DestroyRequested = true;
  // Children first, so a parent's OnDestroy still sees a consistent (empty) subtree.
  std::vector<Transform*> kids = go->m_Transform.children();
  // Walks a copy, since each child takes itself out of its sibling list; the youngest child goes
  // first.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) DestroyNow(&(*it)->gameObject());
  // By index: an OnDisable/OnDestroy may add a component, which must go with the object too.
  for (size_t i = 0; i < go->m_Components.size(); ++i) {
    Component* c = go->m_Components[i].get();
    c->m_DestroyRequested = true;
    RetireComponent(c);
  }
  auto& siblings = go->m_Transform.SiblingList();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &go->m_Transform), siblings.end());
  go->m_Transform.m_Parent = nullptr;
  RemoveObject(go);
}

// Fills the gap with the last object instead of shifting the rest. Removing slot 1 of 5 moves the
// object from slot 4 into slot 1 and sets its index to 1, so m_Objects does not keep creation
// order. When the object is itself the last, the emptied slot is just popped.
void Scene::RemoveObject(GameObject* go) {
  const size_t i = go->m_SceneIndex;
  auto owned = std::move(m_Objects[i]);
  if (i + 1 != m_Objects.size()) {
    m_Objects[i] = std::move(m_Objects.back());
    m_Objects[i]->m_SceneIndex = i;
  }
  m_Objects.pop_back();
  Graveyard().push_back(std::move(owned));
}

// Must run before the graveyards are cleared, because it reads m_Dead from the components it
// drops. remove_if keeps the order of the rest, so the lists stay sorted for MergePending.
void Scene::CompactLists() {
  if (!m_ListsNeedCompaction) return;
  auto dead = [](const Component* c) { return c->m_Dead; };
  for (auto* list : {&m_UpdateList, &m_LateUpdateList, &m_FixedUpdateList, &m_PendingDispatch, &m_PendingStart})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  m_ListsNeedCompaction = false;
}

void Scene::EndOfFrame(const std::function<void(Scene&)>* rebuild) {
  if (!m_DelayedDestroys.empty()) {
    const double now = Time::time();
    std::vector<DelayedDestroy> due;
    // Entries not yet due move to the front and the due tail is taken out. Destroy without a delay
    // then queues those objects, and the loop further down carries them out in this same call.
    auto split = std::stable_partition(m_DelayedDestroys.begin(), m_DelayedDestroys.end(),
                                       [now](const DelayedDestroy& d) { return d.due > now; });
    due.assign(split, m_DelayedDestroys.end());
    m_DelayedDestroys.erase(split, m_DelayedDestroys.end());
    for (auto& d : due)
      if (GameObject* go = d.target.Get()) Destroy(go);
  }
  // The reload's teardown goes first, so whatever its OnDestroy calls queue is carried out
  // below, before the freed objects' memory can be reused by the rebuilt scene.
  if (rebuild) {
    // Only the root's persistent flag is read, so a persistent root keeps its whole subtree.
    std::vector<Transform*> roots = m_Roots;
    for (Transform* r : roots)
      if (!r->gameObject().m_Persistent) DestroyNow(&r->gameObject());
  }
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty()) {
    std::vector<Ref<GameObject>> objects;
    for (GameObject* go : m_DestroyQueue) objects.emplace_back(go);
    std::vector<Ref<Component>> comps;
    for (Component* c : m_ComponentDestroyQueue) comps.emplace_back(c);
    // Emptied before any callback runs, so requests made by OnDisable or OnDestroy land in clean
    // queues and are taken by the next pass of the loop.
    m_DestroyQueue.clear();
    m_ComponentDestroyQueue.clear();
    // A queued object may already be gone, for instance through the reload teardown above. Its old
    // slot then holds another object or lies past the end, which the index test detects; its
    // memory is still readable in the graveyard.
    for (auto& r : objects)
      if (GameObject* go = r.Get();
          go && go->m_SceneIndex < m_Objects.size() && m_Objects[go->m_SceneIndex].get() == go)
        DestroyNow(go);
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c || c->m_Dead) continue;
      RetireComponent(c);
      auto& list = c->m_GameObject->m_Components;
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      if (it != list.end()) {
        ComponentGraveyard().push_back(std::move(*it));
        list.erase(it);
      }
    }
  }
  // The lists are compacted first and the graveyards cleared after, so no dispatch list is left
  // pointing at freed components.
  CompactLists();
  CleanRoutines();
  Graveyard().clear();
  ComponentGraveyard().clear();
  // Runs last, as one build, so no Awake of the new scene runs before the whole scene exists. A
  // pointer to an empty function tears the scene down and builds nothing.
  if (rebuild && *rebuild) Build([&] { (*rebuild)(*this); });
}

void Scene::Clear() {
  // Stops a callback that calls Clear from starting a second teardown inside the first. Unlike a
  // reload, persistent objects go too.
  if (m_Clearing) return;
  m_Clearing = true;
  while (!m_Roots.empty()) DestroyNow(&m_Roots.back()->gameObject());
  m_DestroyQueue.clear();
  m_ComponentDestroyQueue.clear();
  m_DelayedDestroys.clear();
  CompactLists();
  CleanRoutines();
  m_Routines.clear();
  m_Invokes.clear();
  Graveyard().clear();
  ComponentGraveyard().clear();
  m_Clearing = false;
}

// ---- dispatch ----

void Scene::MergePending() {
  if (m_PendingDispatch.empty()) return;
  std::vector<Component*> pending;
  pending.swap(m_PendingDispatch);
  // Per-frame calls of one type run back to back (execution order first, creation order
  // within a type): alternating call targets cost a mispredicted indirect call each.
  auto dispatchOrder = [](const Component* a, const Component* b) {
    if (a->m_Order != b->m_Order) return a->m_Order < b->m_Order;
    if (a->m_TypeRank != b->m_TypeRank) return a->m_TypeRank < b->m_TypeRank;
    return a->m_Sequence < b->m_Sequence;
  };
  std::sort(pending.begin(), pending.end(), dispatchOrder);
  // Sorts only the newcomers and merges them in one pass, so a list is not sorted again when
  // components join it. A component enters just the lists whose callback flags it has.
  auto mergeInto = [&](std::vector<Component*>& list, uint8_t flag) {
    std::vector<Component*> add;
    for (Component* c : pending)
      if ((c->m_Callbacks & flag) && !c->m_Dead) add.push_back(c);
    if (add.empty()) return;
    std::vector<Component*> merged;
    merged.reserve(list.size() + add.size());
    std::merge(list.begin(), list.end(), add.begin(), add.end(), std::back_inserter(merged), dispatchOrder);
    list.swap(merged);
  };
  mergeInto(m_UpdateList, Component::kUpdate);
  mergeInto(m_LateUpdateList, Component::kLateUpdate);
  mergeInto(m_FixedUpdateList, Component::kFixedUpdate);
}

// Asked right before each call, since an earlier callback in the same loop may have disabled or
// destroyed a later component. The started test keeps out a component that has woken but still
// waits for its Start.
static inline bool Runnable(const Component* c) {
  return c->IsStarted() && c->enabled() && !c->IsDestroying() && c->gameObject().activeInHierarchy();
}

void Scene::DispatchFixedUpdate() {
  MergePending();
  // A component that wakes during the loop waits in m_PendingDispatch until the next dispatch
  // merges it, so indices below n stay valid.
  const size_t n = m_FixedUpdateList.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = m_FixedUpdateList[i]; Runnable(c)) c->FixedUpdate();
}

void Scene::RunStarts() {
  // A Start may create components whose Start is then run by the next round of the same call.
  // After 16 rounds the remainder waits for the next call, which bounds a chain of Starts that
  // keeps creating more.
  for (int round = 0; round < 16 && !m_PendingStart.empty(); ++round) {
    std::vector<Component*> batch;
    batch.swap(m_PendingStart);
    std::stable_sort(batch.begin(), batch.end(), ComponentOrder{});
    std::vector<Component*> waiting;
    for (Component* c : batch) {
      if (c->m_Dead || c->m_DestroyRequested || c->m_Started) continue;
      if (c->m_Enabled && c->m_GameObject->m_ActiveInHierarchy) {
        c->m_Started = true;
        c->Start();
      } else {
        waiting.push_back(c);
      }
    }
    // Read before the disabled ones are put back; otherwise a single disabled component would keep
    // the loop turning for all 16 rounds.
    const bool addedMore = !m_PendingStart.empty();
    m_PendingStart.insert(m_PendingStart.end(), waiting.begin(), waiting.end());
    if (!addedMore) break;
  }
}

void Scene::DispatchUpdate() {
  MergePending();
  const size_t n = m_UpdateList.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = m_UpdateList[i]; Runnable(c)) c->Update();
}

void Scene::DispatchLateUpdate() {
  MergePending();
  const size_t n = m_LateUpdateList.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = m_LateUpdateList[i]; Runnable(c)) c->LateUpdate();
}

// ---- routines ----

// Runs the routine until it waits for a frame or ends; nested routines start and end by
// handing over to this loop.
static void ResumeEntry(RoutineEntry* e) {
  // While this is set, Cancel only marks the entry, because destroying a coroutine frame that is
  // executing is undefined. The frame is destroyed below, once the routine has suspended.
  e->running = true;
  do {
    e->handedOver = false;
    e->current.resume();
  } while (e->handedOver && !e->cancelled);
  e->running = false;
  if (e->cancelled && e->root) {
    e->root.destroy();
    e->root = {};
  }
}

// Runs the routine at once, inside the caller, up to its first wait. An empty routine yields id 0,
// which tests false; real ids start at 1.
RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_unique<RoutineEntry>();
  RoutineEntry* e = entry.get();
  e->id = ++m_NextRoutineId;
  e->owner = owner;
  e->root = h;
  e->current = h;
  e->suspendedFrame = Time::frameCount();
  h.promise().entry = e;
  m_Routines.push_back(std::move(entry));
  // The pointer stays good if the routine starts others and m_Routines grows, since the vector
  // moves the owning pointers and not the entries.
  ResumeEntry(e);
  if (e->finished || e->cancelled) m_RoutinesNeedCleaning = true;
  return RoutineId{e->id};
}

void Scene::ResumeRoutines() {
  const uint64_t frame = Time::frameCount();
  // The size is read again each turn because a resumed routine may start more. Those are stamped
  // with the current frame and skipped: one started in frame 7 is first resumed here in frame 8.
  for (size_t i = 0; i < m_Routines.size(); ++i) {
    RoutineEntry* e = m_Routines[i].get();
    if (e->finished || e->cancelled || !e->root || e->suspendedFrame >= frame) continue;
    ResumeEntry(e);
    if (e->finished || e->cancelled) m_RoutinesNeedCleaning = true;
  }
  CleanRoutines();
}

static void Cancel(RoutineEntry* e) {
  if (e->cancelled || e->finished) return;
  e->cancelled = true;
  if (!e->running && e->root) {
    e->root.destroy();
    e->root = {};
  }
}

void Scene::StopRoutine(RoutineId id) {
  for (auto& e : m_Routines)
    if (e->id == id.value) {
      Cancel(e.get());
      // Nothing is erased here, so a routine may stop itself or others while ResumeRoutines walks
      // the list by index.
      m_RoutinesNeedCleaning = true;
    }
}

void Scene::StopRoutinesOf(Component* owner) {
  for (auto& e : m_Routines)
    if (e->owner == owner && !e->cancelled && !e->finished) {
      Cancel(e.get());
      m_RoutinesNeedCleaning = true;
    }
}

void Scene::CleanRoutines() {
  if (!m_RoutinesNeedCleaning) return;
  m_RoutinesNeedCleaning = false;
  std::vector<std::unique_ptr<RoutineEntry>> keep;
  keep.reserve(m_Routines.size());
  for (auto& e : m_Routines) {
    // A running entry is kept even when cancelled, as ResumeEntry still uses it. StartRoutine or
    // ResumeRoutines sets the cleaning flag again when it returns.
    if (e->running) {
      keep.push_back(std::move(e));
      continue;
    }
    if (e->finished || e->cancelled) {
      if (e->root) e->root.destroy();
      continue;
    }
    keep.push_back(std::move(e));
  }
  m_Routines.swap(keep);
}

// ---- delayed calls ----

void Scene::AddInvoke(Component* owner, std::function<void()> fn, float seconds, float repeat) {
  // The raw owner is there for matching in CancelInvokes and HasInvokes, while the Ref tells
  // RunInvokes whether the component still exists. A negative repeat means the call runs once.
  m_Invokes.push_back(
      {owner, Ref<Component>(owner), Time::time() + seconds, repeat, ++m_NextInvokeSequence, std::move(fn)});
}

void Scene::CancelInvokes(Component* owner) {
  m_Invokes.erase(
      std::remove_if(m_Invokes.begin(), m_Invokes.end(), [owner](const Invocation& i) { return i.owner == owner; }),
      m_Invokes.end());
}

bool Scene::HasInvokes(const Component* owner) const {
  return std::any_of(m_Invokes.begin(), m_Invokes.end(), [owner](const Invocation& i) { return i.owner == owner; });
}

void Scene::RunInvokes() {
  if (m_Invokes.empty()) return;
  // The small margin lets a call due at 1.0000000005 run in a frame at time 1.0 instead of one
  // frame later.
  const double now = Time::time() + 1e-9;
  auto split =
      std::stable_partition(m_Invokes.begin(), m_Invokes.end(), [now](const Invocation& i) { return i.due > now; });
  // Due calls leave the queue before any of them runs, so calls added or cancelled by one do not
  // disturb this loop.
  std::vector<Invocation> due(std::make_move_iterator(split), std::make_move_iterator(m_Invokes.end()));
  m_Invokes.erase(split, m_Invokes.end());
  std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& inv : due) {
    Component* c = inv.ownerRef.Get();
    if (!c || c->m_DestroyRequested) continue;
    if (inv.repeat >= 0.0) {
      // Queued before the call, so a CancelInvoke inside the call removes the repeat too.
      Invocation again = inv;
      // Counted from the planned time, so late frames add no drift: due 2.0, repeat 0.5, run at
      // 2.1 gives 2.5. Each call runs at most once per pass, even when its next time has already
      // gone by, and a repeat of 0 becomes 0.0001.
      again.due = inv.due + std::max(inv.repeat, 1e-4);
      again.sequence = ++m_NextInvokeSequence;
      m_Invokes.push_back(std::move(again));
    }
    inv.fn();
  }
}

}  // namespace platform

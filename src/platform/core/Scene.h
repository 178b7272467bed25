#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace platform {

class Engine;

/// The one scene: owns every game object and runs their lifecycle. Engine::Frame drives it.
class Scene {
 public:
  /// Made by the engine; one per engine.
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The engine that runs this scene.
  Engine& engine() const { return m_Engine; }

  /// New empty root object (active). Inside a build (template or scene builder) its
  /// lifecycle waits for the build to end.
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);

  /// Builds a template at a pose; Awake/OnEnable run before this returns.
  GameObject* Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
  template <class T>
  T* Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
    GameObject* go = Instantiate(tpl, position, rotation, parent);
    return go ? go->GetComponent<T>() : nullptr;
  }

  /// Runs `build` as one build: everything it creates gets its Awake/OnEnable after it returns.
  void Build(const std::function<void()>& build);

  /// Asks for destruction at the end of this frame (after `delay` seconds when given).
  void Destroy(GameObject* go, float delaySeconds = 0.0f);
  /// Removes one component at the end of the frame (OnDisable, OnDestroy).
  void Destroy(Component* c);

  /// Root transforms in creation order (pointers valid within the call).
  const std::vector<Transform*>& roots() const { return m_Roots; }
  /// First active object with this name (roots and descendants).
  GameObject* Find(const std::string& name) const;
  template <class T>
  /// Every component of type T, depth first through the roots (inactive ones when asked).
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Transform* r : m_Roots)
      for (T* t : r->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  template <class T>
  /// The first component of type T in the same walk, or null.
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* r : m_Roots)
      if (T* t = r->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// Live game objects (tests, leak checks).
  size_t ObjectCount() const { return m_Objects.size(); }

  /// Frame phases, called by Engine::Frame in this order (not by game code).
  void DispatchFixedUpdate();
  void RunStarts();
  void DispatchUpdate();
  void ResumeRoutines();
  void RunInvokes();
  void DispatchLateUpdate();
  /// Carries out destruction; then destroys every non-persistent object and rebuilds the
  /// scene with `rebuild` when given.
  void EndOfFrame(const std::function<void(Scene&)>* rebuild);

  /// Destroys everything now (engine shutdown).
  void Clear();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct Invocation {
    Component* owner;
    Ref<Component> ownerRef;
    double due;
    double repeat;
    uint64_t sequence;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    Ref<GameObject> target;
    double due;
  };

  static void MarkDestroying(GameObject* go);
  void OnComponentAttached(Component* c);
  void OnObjectActivated(GameObject* go);
  void OnObjectDeactivated(GameObject* go);
  void AwakeAndEnable(Component* c);
  void FinishBuild();
  void DestroyNow(GameObject* go);
  void RetireComponent(Component* c);
  void CompactLists();
  void RemoveObject(GameObject* go);
  void MergePending();
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(Component* owner);
  void CleanRoutines();
  void AddInvoke(Component* owner, std::function<void()> fn, float seconds, float repeat);
  void CancelInvokes(Component* owner);
  bool HasInvokes(const Component* owner) const;

  Engine& m_Engine;
  std::vector<std::unique_ptr<GameObject>> m_Objects;
  std::vector<Transform*> m_Roots;

  // Dispatch lists stay sorted by (execution order, type, creation sequence).
  std::vector<Component*> m_UpdateList, m_LateUpdateList, m_FixedUpdateList, m_PendingDispatch;
  std::vector<Component*> m_PendingStart;
  bool m_ListsNeedCompaction = false;

  int m_BuildDepth = 0;
  std::vector<GameObject*> m_BuildBatch;

  std::vector<std::unique_ptr<RoutineEntry>> m_Routines;
  uint64_t m_NextRoutineId = 0;
  bool m_RoutinesNeedCleaning = false;

  std::vector<Invocation> m_Invokes;
  std::vector<DelayedDestroy> m_DelayedDestroys;
  uint64_t m_NextInvokeSequence = 0;

  std::vector<GameObject*> m_DestroyQueue;
  std::vector<Component*> m_ComponentDestroyQueue;
  uint64_t m_NextComponentSequence = 0;
  bool m_Clearing = false;
};

}  // namespace platform

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Subsystem.h"

namespace platform {

/// Owns the scene and the services, and runs one frame at a time:
/// input → fixed steps (FixedUpdate, physics, contact callbacks) → Start → Update →
/// routines → delayed calls → animation → LateUpdate → render → destruction and reload.
class Engine {
 public:
  /// An empty scene, fixed step 1/60 s, clocks at zero; becomes Current() until destroyed.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine being run (the last one created and not yet destroyed).
  static Engine* Current();

  /// The scene (replaced contents on LoadScene, the same object).
  Scene& scene() { return *m_Scene; }

  /// Runs one frame of `dt` seconds (unscaled), in the order above; fixed steps catch up on
  /// scaled time, at most the cap per frame.
  void Frame(float dt);

  /// Fixed step length (1/60 s) and the cap on catch-up steps per frame.
  void SetFixedDeltaTime(float dt);
  void SetMaxFixedStepsPerFrame(int steps) { m_MaxFixedSteps = steps; }
  /// Fixed steps run in the last frame.
  int FixedStepsLastFrame() const { return m_FixedStepsLastFrame; }

  /// Seconds spent in each part of the frame, summed while profiling is on (benchmarks).
  struct Profile {
    double input = 0, fixed = 0, update = 0, animation = 0, late = 0, render = 0, endOfFrame = 0;
    long long frames = 0;
  };
  void SetProfiling(bool on) { m_Profiling = on; }
  const Profile& profile() const { return m_Profile; }
  void ResetProfile() { m_Profile = Profile{}; }

  /// The function that fills scene `index` (LoadScene and BuildSceneNow call it).
  void SetSceneBuilder(int index, std::function<void(Scene&)> builder);
  /// Rebuilds scene `index` at the end of this frame (persistent objects survive).
  void LoadScene(int index);
  /// Builds scene `index` now (start-up).
  void BuildSceneNow(int index);

  /// The service of type T, created on first use when T can be built from an Engine&.
  template <class T>
  T& Service() {
    if (T* s = TryService<T>()) return *s;
    if constexpr (std::is_constructible_v<T, Engine&>) {
      return SetService<T, T>(std::make_unique<T>(*this));
    } else {
      static_assert(std::is_constructible_v<T, Engine&>, "register an implementation with SetService first");
    }
  }
  template <class T>
  T* TryService() {
    auto it = m_Services.find(std::type_index(typeid(T)));
    return it == m_Services.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  /// Installs (or replaces) the implementation behind T; without T, behind Impl itself.
  /// One template (not two overloads), so SetService<T>(unique_ptr<T>) is not ambiguous.
  template <class T = void, class Impl, class S = std::conditional_t<std::is_void_v<T>, Impl, T>>
  S& SetService(std::unique_ptr<Impl> impl) {
    S* raw = impl.get();
    RemoveHook(TryService<S>());
    m_Services[std::type_index(typeid(S))] = std::unique_ptr<Subsystem>(std::move(impl));
    AddHook(raw);
    return *raw;
  }

 private:
  void AddHook(Subsystem* s);
  void RemoveHook(Subsystem* s);

  std::map<std::type_index, std::unique_ptr<Subsystem>> m_Services;
  std::vector<Subsystem*> m_Hooks;
  std::unique_ptr<Scene> m_Scene;
  std::map<int, std::function<void(Scene&)>> m_SceneBuilders;
  int m_PendingScene = -1;
  double m_FixedAccumulator = 0.0;
  int m_MaxFixedSteps = 8;
  int m_FixedStepsLastFrame = 0;
  Engine* m_Previous = nullptr;
  bool m_Profiling = false;
  Profile m_Profile;
};

}  // namespace platform

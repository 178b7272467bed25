#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/FramePhases.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
Engine* g_Current = nullptr;

// Calls one hook of every service over a copy of the list: a hook may create a service on
// first use (or replace one), which edits the list; a replaced service is skipped.
template <class Call>
void EachHook(const std::vector<Subsystem*>& hooks, Call call) {
  const std::vector<Subsystem*> snapshot = hooks;
  for (Subsystem* s : snapshot)
    if (std::find(hooks.begin(), hooks.end(), s) != hooks.end()) call(*s);
}
}  // namespace

Engine::Engine() : m_Scene(std::make_unique<Scene>(*this)), m_Previous(g_Current) {
  g_Current = this;
  Time::s_DeltaTime = Time::s_UnscaledDeltaTime = 0.0f;
  Time::s_Time = Time::s_UnscaledTime = 0.0;
  Time::s_TimeScale = 1.0f;
  Time::s_FrameCount = 0;
  Time::s_InFixedStep = false;
  Time::s_FixedDeltaTime = 1.0f / 60.0f;
}

Engine::~Engine() {
  // Components may still talk to services while they are destroyed.
  m_Scene->Clear();
  m_Scene.reset();
  m_Hooks.clear();
  m_Services.clear();
  if (g_Current == this) g_Current = m_Previous;
}

Engine* Engine::Current() { return g_Current; }

void Engine::SetFixedDeltaTime(float dt) { Time::s_FixedDeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f; }

void Engine::AddHook(Subsystem* s) {
  m_Hooks.push_back(s);
  std::stable_sort(m_Hooks.begin(), m_Hooks.end(),
                   [](Subsystem* a, Subsystem* b) { return a->Priority() < b->Priority(); });
}

void Engine::RemoveHook(Subsystem* s) {
  if (s) m_Hooks.erase(std::remove(m_Hooks.begin(), m_Hooks.end(), s), m_Hooks.end());
}

void Engine::SetSceneBuilder(int index, std::function<void(Scene&)> builder) {
  m_SceneBuilders[index] = std::move(builder);
}

void Engine::LoadScene(int index) { m_PendingScene = index; }

void Engine::BuildSceneNow(int index) {
  auto it = m_SceneBuilders.find(index);
  if (it == m_SceneBuilders.end()) return;
  m_Scene->Build([&] { it->second(*m_Scene); });
}

namespace {
// Adds the time since the last mark to `slot` (only while profiling).
struct PhaseClock {
  bool on;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  void Mark(double& slot) {
    if (!on) return;
    const auto now = std::chrono::steady_clock::now();
    slot += std::chrono::duration<double>(now - last).count();
    last = now;
  }
};
}  // namespace

void Engine::Frame(float dt) {
  FramePhases::BeginFrame();
  PhaseClock clock{m_Profiling};
  if (m_Profiling) ++m_Profile.frames;
  if (dt < 0.0f) dt = 0.0f;
  Time::s_FrameCount++;
  Time::s_UnscaledDeltaTime = dt;
  Time::s_DeltaTime = dt * Time::s_TimeScale;
  Time::s_UnscaledTime += dt;
  Time::s_Time += Time::s_DeltaTime;

  {
    FramePhases::Scope phase(FramePhase::UI);  // input events, pointer callbacks, layout
    EachHook(m_Hooks, [](Subsystem& s) { s.PreFrame(); });
  }
  clock.Mark(m_Profile.input);

  // Fixed steps on scaled time; the small tolerance keeps a fixed-dt run at exactly one
  // step per frame despite rounding.
  const double fixed = Time::s_FixedDeltaTime;
  m_FixedAccumulator += Time::s_DeltaTime;
  int steps = 0;
  while (m_FixedAccumulator >= fixed - 1e-7 && steps < m_MaxFixedSteps) {
    Time::s_InFixedStep = true;
    m_Scene->DispatchFixedUpdate();
    EachHook(m_Hooks, [](Subsystem& s) { s.FixedStep(Time::s_FixedDeltaTime); });
    Time::s_InFixedStep = false;
    m_FixedAccumulator -= fixed;
    ++steps;
  }
  if (steps == m_MaxFixedSteps && m_FixedAccumulator > fixed)
    m_FixedAccumulator = 0.0;  // drop what cannot be caught up
  if (m_FixedAccumulator < 0.0) m_FixedAccumulator = 0.0;
  m_FixedStepsLastFrame = steps;
  clock.Mark(m_Profile.fixed);

  m_Scene->RunStarts();
  m_Scene->DispatchUpdate();
  m_Scene->ResumeRoutines();
  m_Scene->RunInvokes();
  clock.Mark(m_Profile.update);
  EachHook(m_Hooks, [](Subsystem& s) { s.AfterUpdate(); });
  clock.Mark(m_Profile.animation);
  m_Scene->DispatchLateUpdate();
  {
    FramePhases::Scope phase(FramePhase::RenderPreparation);
    EachHook(m_Hooks, [](Subsystem& s) { s.BeforeRender(); });
    clock.Mark(m_Profile.late);
    EachHook(m_Hooks, [](Subsystem& s) { s.Render(); });
    clock.Mark(m_Profile.render);
  }

  const std::function<void(Scene&)>* rebuild = nullptr;
  if (m_PendingScene >= 0) {
    auto it = m_SceneBuilders.find(m_PendingScene);
    static const std::function<void(Scene&)> kEmpty;
    rebuild = it != m_SceneBuilders.end() ? &it->second : &kEmpty;
    m_PendingScene = -1;
  }
  {
    // Loading the scene anew is the change from a match to the menu.
    FramePhases::Scope phase(rebuild ? FramePhase::StageChange : FramePhase::Simulation,
                             rebuild ? FramePhases::Scope::Measure::Exact : FramePhases::Scope::Measure::Shared);
    m_Scene->EndOfFrame(rebuild);
  }
  EachHook(m_Hooks, [](Subsystem& s) { s.EndFrame(); });
  clock.Mark(m_Profile.endOfFrame);
  FramePhases::EndFrame();
}

}  // namespace platform

#pragma once
#include <array>
#include <chrono>

namespace platform {

/// What a frame spends its time on. Navigation is building meshes: a query counts with the
/// simulation step that asks it (timing each would cost more than most queries take).
enum class FramePhase : int { Simulation, Navigation, UI, RenderPreparation, Save, StageChange };
inline constexpr int kFramePhaseCount = 6;

/// The name of a phase as summaries and profiles print it ("simulation", "stage_change"…).
const char* FramePhaseName(FramePhase phase);

/// One frame's CPU time, in milliseconds, by phase.
struct FrameTimes {
  std::array<double, kFramePhaseCount> ms{};
  double totalMs = 0.0;
  /// The phase that took most of the frame.
  FramePhase Heaviest() const;
};

/// Measures each frame of the calling thread: its CPU time as the kernel counts it for the
/// thread (so a frame the machine preempted is not charged for the wait). Reading the
/// thread's CPU clock is a system call of a microsecond or more, so only the frame's ends and
/// the rare, heavy scopes (Measure::Exact: saves, stage changes, navigation builds) read it;
/// what is left of the frame is shared among the other scopes in proportion to the
/// monotonic time each took. Scopes outside a frame, or on another thread, count nowhere.
class FramePhases {
 public:
  /// Work inside charges `phase`; the phase around it resumes afterwards.
  class Scope {
   public:
    /// Shared: a share of the frame's CPU time by wall time; Exact: read from the thread's
    /// CPU clock (the heavy, rare scopes).
    enum class Measure { Shared, Exact };
    /// Charges `phase` from here until the scope ends (on this thread, inside a frame).
    explicit Scope(FramePhase phase, Measure measure = Measure::Shared);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FramePhase m_Outer;
    bool m_Counting;
    bool m_Exact;
    double m_CpuStartMs = 0.0;
    double m_ExactBeforeMs = 0.0;
  };

  /// Engine::Frame: the frame starts in the simulation phase.
  static void BeginFrame();
  static void EndFrame();
  /// The last frame ended on this thread.
  static const FrameTimes& LastFrame();
  /// This thread's CPU time so far.
  static double ThreadCpuMs();
};

}  // namespace platform

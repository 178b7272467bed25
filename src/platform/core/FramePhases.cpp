/*
 * Splits the CPU time of a thread's frame among phases. Shared scopes only record elapsed time,
 * which is cheap to read, while exact scopes measure the thread's CPU clock. EndFrame takes the
 * exact time out of the frame's CPU total and divides the rest in proportion to elapsed time.
 * Scopes must close in reverse order of opening, since each puts back the phase it found.
 */
#include "platform/core/FramePhases.h"

#include <time.h>

#include <algorithm>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct ThreadFrame {
  bool inFrame = false;
  FramePhase phase = FramePhase::Simulation;
  Clock::time_point mark;
  double cpuStartMs = 0.0;
  std::array<double, kFramePhaseCount> wall{};   // monotonic time outside exact scopes
  std::array<double, kFramePhaseCount> exact{};  // CPU time of exact scopes, nested ones left out
  double exactTotal = 0.0;
  int exactDepth = 0;
  FrameTimes last;
};

// One per thread, so no locking is needed, and LastFrame gives the calling thread's own figures.
thread_local ThreadFrame t_Frame;

// Charges the monotonic time since the last mark to the current phase; inside an exact
// scope its CPU clock counts instead.
void Charge(ThreadFrame& f) {
  const Clock::time_point now = Clock::now();
  if (f.exactDepth == 0)
    f.wall[static_cast<int>(f.phase)] += std::chrono::duration<double, std::milli>(now - f.mark).count();
  // Moves on even inside an exact scope, so that stretch is not charged to the phase that follows.
  f.mark = now;
}

}  // namespace

const char* FramePhaseName(FramePhase phase) {
  static constexpr const char* kNames[kFramePhaseCount] = {"simulation",         "navigation", "ui",
                                                           "render_preparation", "save",       "stage_change"};
  return kNames[static_cast<int>(phase)];
}

FramePhase FrameTimes::Heaviest() const {
  // On a tie the phase listed first wins.
  return static_cast<FramePhase>(std::max_element(ms.begin(), ms.end()) - ms.begin());
}

double FramePhases::ThreadCpuMs() {
  timespec t{};
  // Where threads have no clock of their own (the browser), the monotonic clock stands in.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

FramePhases::Scope::Scope(FramePhase phase, Measure measure)
    : m_Outer(t_Frame.phase), m_Counting(t_Frame.inFrame), m_Exact(measure == Measure::Exact) {
  if (!m_Counting) return;
  ThreadFrame& f = t_Frame;
  // Must come before the phase changes, or the time already spent would go to the new phase.
  Charge(f);
  f.phase = phase;
  if (!m_Exact) return;
  ++f.exactDepth;
  m_ExactBeforeMs = f.exactTotal;
  m_CpuStartMs = ThreadCpuMs();
}

FramePhases::Scope::~Scope() {
  ThreadFrame& f = t_Frame;
  if (!m_Counting || !f.inFrame) return;
  Charge(f);
  if (m_Exact) {
    // An exact scope that used 10 ms around a nested exact one of 4 ms keeps 6 ms, and exactTotal
    // grows by 10 in all.
    const double own = std::max(0.0, ThreadCpuMs() - m_CpuStartMs - (f.exactTotal - m_ExactBeforeMs));
    f.exact[static_cast<int>(f.phase)] += own;
    f.exactTotal += own;
    --f.exactDepth;
  }
  f.phase = m_Outer;
}

void FramePhases::BeginFrame() {
  ThreadFrame& f = t_Frame;
  f.inFrame = true;
  f.phase = FramePhase::Simulation;
  f.wall.fill(0.0);
  f.exact.fill(0.0);
  f.exactTotal = 0.0;
  f.exactDepth = 0;
  f.cpuStartMs = ThreadCpuMs();
  f.mark = Clock::now();
}

void FramePhases::EndFrame() {
  ThreadFrame& f = t_Frame;
  if (!f.inFrame) return;
  Charge(f);
  f.inFrame = false;
  // Keeps the shared part from going below zero when the clock readings disagree slightly.
  const double cpu = std::max(f.exactTotal, ThreadCpuMs() - f.cpuStartMs);
  const double shared = cpu - f.exactTotal;
  double wall = 0.0;
  for (double w : f.wall) wall += w;
  f.last.totalMs = cpu;
  // With 10 ms of CPU, 4 of them exact, 6 are shared out: elapsed times of 3 and 1 ms receive 4.5
  // and 1.5.
  for (int i = 0; i < kFramePhaseCount; ++i) f.last.ms[i] = f.exact[i] + (wall > 0.0 ? shared * f.wall[i] / wall : 0.0);
}

const FrameTimes& FramePhases::LastFrame() { return t_Frame.last; }

}  // namespace platform

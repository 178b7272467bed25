#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Coroutine.h"

namespace platform {

class Component;
struct RoutineEntry;

/// A timed routine: a C++20 coroutine that a component starts with StartRoutine and that
/// resumes once per frame while it waits. `co_await NextFrame()` waits one frame;
/// `co_await WaitForSeconds(s)` is the shared timed wait; `co_await SomeRoutine()` runs a
/// nested routine to its end.
class Routine {
 public:
  struct promise_type;
  /// The coroutine machinery below is for the compiler; callers only write routines
  /// and pass them to Component::StartRoutine.
  using Handle = co::coroutine_handle<promise_type>;

  /// Compiler hooks of the coroutine. A routine never resumes another from inside itself
  /// (that would need wasm tail calls, which older browsers lack): starting a nested routine
  /// and ending one hand over to the scheduler, which resumes the next one
  /// (RoutineEntry::handedOver). Not for callers.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  /// The coroutine's promise: the compiler's side of a routine, not for callers.
  struct promise_type {
    RoutineEntry* entry = nullptr;
    co::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  /// Empty (Valid() is false); a routine moves, never copies, and destroys its frame when dropped
  /// before it is started.
  Routine() = default;
  explicit Routine(Handle h) : m_Handle(h) {}
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Nested routine: runs now, and the caller goes on when it has finished.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return NestedAwaiter{m_Handle}; }
  NestedAwaiter operator co_await() const&& noexcept { return NestedAwaiter{m_Handle}; }

  /// Hands the frame to the scheduler (StartRoutine does); the routine is empty after.
  Handle Release() { return std::exchange(m_Handle, {}); }
  /// Whether it holds a coroutine frame.
  bool Valid() const { return static_cast<bool>(m_Handle); }

 private:
  Handle m_Handle;
};

/// Suspends the routine until the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

/// The shared timed wait: every frame adds the scaled frame time to a timer and goes on at
/// the first frame at which the timer has reached `seconds`.
Routine WaitForSeconds(float seconds);
/// Same on unscaled frame time.
Routine WaitForSecondsRealtime(float seconds);
/// Waits frame by frame until `condition` returns true (checked once per frame).
Routine WaitUntil(std::function<bool()> condition);

/// Identifies one started routine, for StopRoutine.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

/// Scheduler-side record of one started routine.
struct RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  co::coroutine_handle<> current;  // innermost routine to resume
  bool handedOver = false;         // current changed to a routine that goes on this frame
  uint64_t suspendedFrame = 0;
  bool running = false;
  bool finished = false;
  bool cancelled = false;
};

}  // namespace platform

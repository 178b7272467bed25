#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (m_Handle) m_Handle.destroy();
    m_Handle = std::exchange(o.m_Handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (m_Handle) m_Handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
  // No exception may cross the frame loop: log it and let the routine end.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (!p.entry) return;
  if (p.continuation) {
    p.entry->current = p.continuation;
    p.entry->handedOver = true;
  } else {
    p.entry->finished = true;
  }
}

void Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  cp.continuation = parent;
  cp.entry = parent.promise().entry;
  if (cp.entry) {
    cp.entry->current = child;
    cp.entry->handedOver = true;
  }
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
  RoutineEntry* e = h.promise().entry;
  if (e) {
    e->current = h;
    e->suspendedFrame = Time::frameCount();
  }
}

// The timer is a double with a microsecond of slack: summed in float, sixty frames of 1/60 s
// come to just under one second, and a one-second wait would take a frame too many.
constexpr double kWaitSlack = 1e-6;

Routine WaitForSeconds(float seconds) {
  double timer = 0.0;
  do {
    co_await NextFrame();
    timer += Time::deltaTime();
  } while (timer + kWaitSlack < seconds);
}

Routine WaitForSecondsRealtime(float seconds) {
  double timer = 0.0;
  do {
    co_await NextFrame();
    timer += Time::unscaledDeltaTime();
  } while (timer + kWaitSlack < seconds);
}

Routine WaitUntil(std::function<bool()> condition) {
  while (!condition()) co_await NextFrame();
}

}  // namespace platform

#include "platform/animation/ClipCursor.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"

namespace platform {

namespace {
// A step of a huge frame over a tiny looping clip still ends: beyond this many loops in one
// step, the remaining loops are skipped without reporting their events.
constexpr int kMaxLoopsPerStep = 64;

struct Span {
  float from, to;
  bool inclusive;
};
}  // namespace

void ClipCursor::Reset() {
  m_Time = 0.0f;
  m_PreviousTime = 0.0f;
  m_LoopTime = 0.0f;
  m_StartPending = true;
}

void ClipCursor::Advance(const AnimationClip& clip, float dt, const EventSink& sink) {
  if (!(dt > 0.0f)) dt = 0.0f;
  const float len = clip.length();
  Span spans[kMaxLoopsPerStep + 1];
  int count = 0;

  if (!clip.loop() || len <= 0.0f) {
    const float from = m_LoopTime;
    const float to = std::min(from + dt, std::max(len, 0.0f));
    if (to > from || m_StartPending) spans[count++] = {from, to, m_StartPending};
    m_LoopTime = to;
    m_StartPending = false;
  } else {
    float a = m_LoopTime;
    bool inclusive = m_StartPending;
    float remaining = dt;
    if (a >= len) {  // the last step ended exactly on the loop's end
      a = 0.0f;
      inclusive = true;
    }
    int loops = 0;
    while (true) {
      const float b = std::min(a + remaining, len);
      if (loops <= kMaxLoopsPerStep) spans[count++] = {a, b, inclusive};
      remaining -= b - a;
      if (b < len || remaining <= 0.0f) {
        m_LoopTime = b;
        break;
      }
      ++loops;
      if (loops > kMaxLoopsPerStep) remaining = std::fmod(remaining, len);
      a = 0.0f;
      inclusive = true;
    }
    m_StartPending = false;
  }
  m_PreviousTime = m_Time;
  m_Time += dt;

  // Report after the state is final, so a listener may Reset this cursor.
  const auto& events = clip.events();
  for (int s = 0; s < count; ++s) {
    const Span& span = spans[s];
    for (const AnimationEvent& e : events) {
      if (e.time > span.to) break;
      const bool inside = span.inclusive ? e.time >= span.from : e.time > span.from;
      if (inside && !sink(e)) return;
    }
  }
}

float ClipCursor::ClipTime(const AnimationClip& clip) const {
  const float len = clip.length();
  return std::clamp(m_LoopTime, 0.0f, std::max(len, 0.0f));
}

float ClipCursor::NormalizedTime(const AnimationClip& clip) const {
  const float len = clip.length();
  return len > 0.0f ? m_Time / len : 1.0f;
}

float ClipCursor::PreviousNormalizedTime(const AnimationClip& clip) const {
  const float len = clip.length();
  return len > 0.0f ? m_PreviousTime / len : 1.0f;
}

bool ClipCursor::Finished(const AnimationClip& clip) const { return !clip.loop() && m_LoopTime >= clip.length(); }

}  // namespace platform

#pragma once
#include <functional>

namespace platform {

class AnimationClip;
struct AnimationEvent;

/// One player's position in a clip. Advancing reports every event that playback passes
/// exactly once, also when one step jumps over several events or over whole loops; a
/// looping clip reports its events again on every loop.
class ClipCursor {
 public:
  /// Called for each event passed, in time order; returning false stops the reporting
  /// (the listener restarted or replaced the playback).
  using EventSink = std::function<bool(const AnimationEvent&)>;

  /// Back to the start; events at time 0 are reported by the next Advance.
  void Reset();
  /// Moves on by `dt` seconds (negative counts as 0).
  void Advance(const AnimationClip& clip, float dt, const EventSink& sink);

  /// Seconds played since the start, loops included.
  float time() const { return m_Time; }
  /// The time to sample the clip at.
  float ClipTime(const AnimationClip& clip) const;
  /// Played time in clip lengths (1.5 = halfway through the second loop).
  float NormalizedTime(const AnimationClip& clip) const;
  /// NormalizedTime before the last Advance.
  float PreviousNormalizedTime(const AnimationClip& clip) const;
  /// A clip that does not loop has reached its end.
  bool Finished(const AnimationClip& clip) const;

 private:
  float m_Time = 0.0f;
  float m_PreviousTime = 0.0f;
  float m_LoopTime = 0.0f;     // position inside the current loop, in [0, length]
  bool m_StartPending = true;  // events at the loop position itself are still due
};

}  // namespace platform

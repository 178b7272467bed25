#pragma once
#include "platform/core/Event.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Engine;

/// Pausing the whole game while its window is in the background: scaled time stops
/// (time scale 0, restored on resume) and `changed` tells listeners (the audio backend
/// pauses its mixer on it). The window run calls Set on focus changes.
class AppPause : public Subsystem {
 public:
  explicit AppPause(Engine&) {}

  void Set(bool paused);
  bool paused() const { return m_Paused; }

  /// true when pausing, false when resuming.
  Event<bool> changed;

 private:
  bool m_Paused = false;
  float m_SavedTimeScale = 1.0f;
};

}  // namespace platform

#pragma once
#include "platform/core/Event.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Engine;

/// Pausing the whole game while its window is in the background, or while the player holds
/// it (a pause menu): scaled time stops (time scale 0, restored once neither holds it) and
/// `changed` tells listeners. The window run calls Set on focus changes.
class AppPause : public Subsystem {
 public:
  /// A service of the engine, made on first use; starts unpaused.
  explicit AppPause(Engine&) {}

  /// The window went to the background (true) or came back.
  void Set(bool background);
  /// The game's own hold: time stays stopped through focus changes until released.
  void Hold(bool held);
  /// Whether time is stopped (in the background, or held), and by which.
  bool paused() const { return m_Background || m_Held; }
  bool background() const { return m_Background; }
  bool held() const { return m_Held; }

  /// true when pausing, false when resuming (neither holds it any more).
  Event<bool> changed;
  /// true when the window goes to the background, false when it comes back.
  Event<bool> backgroundChanged;

 private:
  void Update(bool wasPaused);

  bool m_Background = false;
  bool m_Held = false;
  float m_SavedTimeScale = 1.0f;
};

}  // namespace platform

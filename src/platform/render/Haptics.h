#pragma once
#include <memory>

#include "platform/core/Subsystem.h"

namespace platform {

class Engine;

/// Short rumbles: a phone's vibration motor or a gamepad's rumble. The null backend only
/// counts them (headless runs, tests, devices without either).
class Haptics : public Subsystem {
 public:
  /// `strength` 0–1 for `milliseconds`; does nothing where there is nothing to shake.
  virtual void Rumble(float strength, int milliseconds) = 0;
  /// Rumbles asked for so far.
  int rumbles() const { return m_Rumbles; }

  /// The engine's backend; a null one when none has been installed.
  static Haptics& Of(Engine& engine);
  /// SDL's: the first gamepad's rumble, else the first haptic device (a phone's vibrator).
  static Haptics& InstallSdl(Engine& engine);

 protected:
  int m_Rumbles = 0;
};

class NullHaptics : public Haptics {
 public:
  void Rumble(float, int) override { ++m_Rumbles; }
};

}  // namespace platform

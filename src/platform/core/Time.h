#pragma once
#include <cstdint>

namespace platform {

/// Frame clock of the running engine. Scaled time follows timeScale; unscaled time does not.
class Time {
 public:
  /// Scaled duration of the current frame (the fixed step inside FixedUpdate).
  static float deltaTime() { return s_InFixedStep ? s_FixedDeltaTime : s_DeltaTime; }
  static float unscaledDeltaTime() { return s_UnscaledDeltaTime; }
  static float fixedDeltaTime() { return s_FixedDeltaTime; }
  /// Scaled seconds since the engine started.
  static double time() { return s_Time; }
  static double unscaledTime() { return s_UnscaledTime; }
  static float timeScale() { return s_TimeScale; }
  static void SetTimeScale(float scale) { s_TimeScale = scale < 0.0f ? 0.0f : scale; }
  static uint64_t frameCount() { return s_FrameCount; }

 private:
  friend class Engine;
  static inline float s_DeltaTime = 0.0f;
  static inline float s_UnscaledDeltaTime = 0.0f;
  static inline float s_FixedDeltaTime = 1.0f / 60.0f;
  static inline double s_Time = 0.0;
  static inline double s_UnscaledTime = 0.0;
  static inline float s_TimeScale = 1.0f;
  static inline uint64_t s_FrameCount = 0;
  static inline bool s_InFixedStep = false;
};

}  // namespace platform

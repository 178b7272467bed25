#pragma once
#include <cstdint>

namespace platform {

/// The one seedable random source of the game; a fixed seed makes a whole run repeatable.
class Random {
 public:
  /// Restarts the sequence from `seed`: the same seed gives the same draws.
  static void InitState(uint64_t seed);
  /// Integer in [a, b): b is never returned. Returns a when b <= a.
  static int Range(int a, int b);
  /// Float in [a, b]: both ends are possible.
  static float Range(float a, float b);
  /// Float in [0, 1]: both ends are possible.
  static float Value();
  /// Raw 32 random bits (for code that needs its own mapping).
  static uint32_t Next();
};

}  // namespace platform

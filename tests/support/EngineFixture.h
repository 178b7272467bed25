#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"

namespace tmtest {

/// A fresh engine per test, stepped at a fixed 1/60 s, with the seed reset and the stored
/// settings emptied, so every test starts from the same state.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr uint64_t kSeed = 12345;

  EngineFixture() {
    platform::Random::InitState(kSeed);
    platform::Settings::Store().OpenInMemory();
  }

  /// Tears the scene down while the test's own members (logs, counters) still exist.
  /// A test that overrides TearDown calls this one too.
  void TearDown() override { engine.scene().Clear(); }

  platform::Scene& scene() { return engine.scene(); }

  /// Runs `frames` whole frames of kDt.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }

  /// Steps until `done` holds after a frame; returns the frames stepped, or -1 when
  /// `maxFrames` went by without it.
  int StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      engine.Frame(kDt);
      if (done()) return i;
    }
    return -1;
  }

  platform::Engine engine;
};

}  // namespace tmtest

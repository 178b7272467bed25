/*
 * Base fixture that seeds the random source and advances an engine by whole frames, with a log
 * that handlers can write to.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

/// A fresh engine stepped with the fixed 1/60 s.
class AnimationFixture : public ::testing::Test {
 protected:
  void SetUp() override { platform::Random::InitState(1); }
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  platform::Engine engine;
  // Bound to the engine's scene, so engine has to be declared first.
  platform::Scene& scene = engine.scene();
  std::vector<std::string> log;
};

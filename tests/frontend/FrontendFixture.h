#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

/// A fresh engine with one root UI rectangle, stepped with the fixed 1/60 s.
class FrontendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Random::InitState(1);
    root = platform::CreateUIObject(scene, "Canvas", nullptr);
    root->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
  }
  void TearDown() override { platform::Time::SetTimeScale(1.0f); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
  }
  /// A rectangle under the root posed by anchors, pivot, position and size.
  platform::RectTransform* Rect(const std::string& name, platform::Vec2 anchor, platform::Vec2 pos,
                                platform::Vec2 size = {200, 100}, platform::Transform* parent = nullptr) {
    platform::RectTransform* r =
        platform::CreateUIObject(scene, name, parent ? platform::RectTransform::Of(parent->gameObject()) : root);
    r->Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
    return r;
  }

  platform::Engine engine;
  platform::Scene& scene = engine.scene();
  platform::RectTransform* root = nullptr;
  std::vector<std::string> log;
};

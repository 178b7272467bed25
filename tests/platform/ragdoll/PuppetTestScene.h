#pragma once
// Small scenes for the ragdoll tests and benchmarks: flat ground and standing puppets.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ragdoll/ProceduralPose.h"
#include "platform/ragdoll/PuppetBehaviour.h"

namespace platform::testing {

inline constexpr int kGroundLayer = 0;
inline constexpr int kPartLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr float kStep = 1.0f / 60.0f;

inline GameObject* AddGround(Scene& scene, float size = 60.0f) {
  GameObject* ground = scene.CreateObject("Ground");
  ground->SetLayer(kGroundLayer);
  ground->transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
  ground->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(size, 1.0f, size));
  return ground;
}

struct TestPuppet {
  GameObject* root = nullptr;
  PuppetBehaviour* puppet = nullptr;
  ProceduralPose* pose = nullptr;
};

/// A character root with the shared skeleton, a procedural pose and a puppet on it.
inline TestPuppet AddPuppet(Scene& scene, const Vec3& position, float run = 0.0f, NormalMode mode = NormalMode::Active,
                            const std::string& name = "Character") {
  TestPuppet t;
  scene.Build([&] {
    t.root = scene.CreateObject(name);
    t.root->transform().SetPosition(position);
    BuildHumanoidSkeleton(scene, t.root->transform());
    t.pose = t.root->AddComponent<ProceduralPose>();
    t.pose->SetRunAmount(run);
    t.puppet = t.root->AddComponent<PuppetBehaviour>();
    t.puppet->SetTarget(&t.root->transform());
    t.puppet->SetPoseSource(t.pose);
    t.puppet->SetPartLayer(kPartLayer);
    t.puppet->SetNormalMode(mode);
    // Ground contacts never count against balance; obstacles and other puppets do.
    t.puppet->SetCollisionLayers((1u << kObstacleLayer) | (1u << kPartLayer));
  });
  return t;
}

inline void RunFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Frame(kStep);
}

}  // namespace platform::testing

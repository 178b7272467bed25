/*
 * Builds a confetti effect as a parent particle system with three looping child launchers and
 * returns the parent, whose own settings are left at their defaults.
 */
#include "content/Fireworks.h"

#include <algorithm>

#include "content/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace game {

platform::ParticleSystem* Fireworks::Add(platform::GameObject& root, const platform::Vec3 (&spots)[3], float scale,
                                         int layer, bool unscaledTime) {
  root.SetLayer(layer);
  auto* main = root.AddComponent<platform::ParticleSystem>();
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* go = root.scene().CreateObject("Burst", &root.transform());
    go->SetLayer(layer);
    go->transform().SetLocalPosition(spots[i]);
    platform::ParticleSettings& set = go->AddComponent<platform::ParticleSystem>()->settings;
    // Launchers out of step with each other, so the bursts never land together.
    set.duration = 0.5f + 0.17f * static_cast<float>(i);
    set.loop = true;
    set.useUnscaledTime = unscaledTime;
    // Counts follow the scale and are cut to whole particles: a burst of 40 under a cap of 400 at
    // scale 1, 100 under 1000 at scale 2.5.
    set.bursts = {{0.0f, static_cast<int>(40 * scale)}};
    set.maxParticles = static_cast<int>(400 * scale);
    set.startSpeed = platform::Vec2(2.0f, 4.0f) * scale;
    // Lifetime and size stop growing at scale 1.2 and 1.3 while speed does not: at scale 2
    // confetti starts at 4 to 8 but lives 1.2 to 2.16 seconds.
    set.startLifetime = platform::Vec2(1.0f, 1.8f) * std::min(scale, 1.2f);
    set.startSize = platform::Vec2(0.06f, 0.12f) * std::min(scale, 1.3f);
    set.gravity = 3.0f;
    set.drag = 1.2f;
    set.look = platform::ParticleSettings::Look::Confetti;
    set.startColors = {Palette::Get("pink"), Palette::Get("butter"), Palette::Get("mint"), Palette::Get("sky"),
                       Palette::Get("gold")};
  }
  return main;
}

}  // namespace game

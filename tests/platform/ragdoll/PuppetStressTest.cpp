/*
 * Pelts four puppets with random hits and holds the worst figures against the settings' caps, then
 * repeats shorter runs to see whether equal seeds end in equal states. Pelt seeds Random and
 * builds its own engine on each call, so between runs of the same length only the seed differs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetTestScene.h"

namespace platform::testing {
namespace {

struct Worst {
  float gap = 0.0f;
  float speed = 0.0f;
  float angularSpeed = 0.0f;
  bool finite = true;
  uint64_t hash = 0;
};

const char* const kNames[] = {"P0", "P1", "P2", "P3"};

// Four puppets (two running) pelted with random hits, two per frame.
Worst Pelt(int frames, uint64_t seed) {
  // Seeded before the engine and puppets are built, so a draw made during set-up repeats as well.
  Random::InitState(seed);
  Engine engine;
  AddGround(engine.scene(), 2000.0f);  // the barrage drives them far
  std::vector<TestPuppet> puppets;
  for (int i = 0; i < 4; ++i)
    puppets.push_back(AddPuppet(engine.scene(), Vec3(1.5f * static_cast<float>(i), 0.0f, 0.0f), (i % 2) ? 1.0f : 0.0f,

                                i == 3 ? NormalMode::Kinematic : NormalMode::Active, kNames[i]));
  Worst w;
  for (int f = 0; f < frames; ++f) {
    for (int h = 0; h < 2; ++h) {
      TestPuppet& p = puppets[static_cast<size_t>(Random::Range(0, 4))];
      Muscle* m = p.puppet->muscle(static_cast<RagdollPart>(Random::Range(0, kRagdollPartCount)));
      const Vec3 dir(Random::Range(-1.0f, 1.0f), Random::Range(-0.3f, 1.0f), Random::Range(-1.0f, 1.0f));
      const Vec3 at = m->transform().position() + Vec3(Random::Range(-0.1f, 0.1f), Random::Range(-0.1f, 0.1f), 0.0f);
      m->Hit(Random::Range(0.0f, 0.6f), dir * Random::Range(0.0f, 80.0f), at);
    }
    engine.Frame(kStep);
    for (TestPuppet& p : puppets) {
      // std::max keeps its first argument when the second is NaN, so a blown-up body would not
      // show in these maxima; the finite flag below catches it.
      w.gap = std::max(w.gap, p.puppet->MaxJointGap());
      w.speed = std::max(w.speed, p.puppet->MaxPartSpeed());
      w.angularSpeed = std::max(w.angularSpeed, p.puppet->MaxPartAngularSpeed());
      for (int i = 0; i < kRagdollPartCount; ++i) {
        const Vec3 pos = p.puppet->muscle(static_cast<RagdollPart>(i))->transform().position();
        // Also turns false for a part below the ground box, which spans y -1 to 0.
        w.finite = w.finite && std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z) && pos.y > -1.0f;
      }
    }
  }
  for (TestPuppet& p : puppets) w.hash = w.hash * 31 + p.puppet->StateHash();
  return w;
}

TEST(PuppetStress, ThousandsOfRandomHitsStayFiniteJoinedAndUnderTheCaps) {
  const Worst w = Pelt(1800, 21);  // 3600 hits
  const PuppetSettings caps;
  EXPECT_TRUE(w.finite);
  EXPECT_LT(w.gap, 0.02f);
  EXPECT_LE(w.speed, caps.maxSpeed + 1e-3f);
  EXPECT_LE(w.angularSpeed, caps.maxAngularSpeed + 1e-3f);
}

TEST(PuppetDeterminism, SameRunTwiceGivesTheSameState) {
  const Worst a = Pelt(300, 5);
  const Worst b = Pelt(300, 5);
  EXPECT_EQ(a.hash, b.hash);
  // Without a second seed, a hash that never changes would pass the check above.
  EXPECT_NE(a.hash, Pelt(300, 6).hash);
}

}  // namespace
}  // namespace platform::testing

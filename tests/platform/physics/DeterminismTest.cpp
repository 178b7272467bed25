/*
 * Checks that the physics simulation repeats itself bit for bit within one process. A pile of
 * mixed shapes is dropped from seeded random poses in a fresh engine, stepped for four seconds and
 * reduced to one hash; two such runs must agree.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// FNV-1a over the raw bits of every body's pose after a pile of bodies settles.
uint64_t RunPile() {
  // Seeded in each run, as the second would otherwise continue the random sequence and start from
  // other poses.
  Random::InitState(7);
  Engine engine;
  Scene& scene = engine.scene();
  engine.Service<PhysicsWorld>();
  GameObject* ground = scene.CreateObject("ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(20, 1, 20));
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    GameObject* go = scene.CreateObject("piece");
    // Start heights run from 1.0 to 18.4, so pieces keep landing on those already down and many
    // contacts are solved together.
    go->transform().SetPosition({Random::Range(-1.0f, 1.0f), 1.0f + 0.6f * i, Random::Range(-1.0f, 1.0f)});
    go->transform().SetRotation(Euler(Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0));
    bodies.push_back(go->AddComponent<Rigidbody>());
    if (i % 3 == 0) go->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(0.5f, 0.3f, 0.4f));
    if (i % 3 == 1) go->AddComponent<SphereCollider>(Vec3(0.0f), 0.25f);
    if (i % 3 == 2) go->AddComponent<CapsuleCollider>(Vec3(0, 0.1f, 0), 0.15f, 0.6f, i % 2 ? 0 : 2);
  }
  for (int f = 0; f < 240; ++f) engine.Frame(1.0f / 60.0f);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](float v) {
    uint32_t bits;
    // Bits are hashed instead of values, so even a last-digit difference, or 0 against -0, changes
    // the result.
    std::memcpy(&bits, &v, 4);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (Rigidbody* r : bodies) {
    const Vec3 p = r->position();
    const Quat q = r->rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(v);
  }
  return h;
}

TEST(PhysicsDeterminismTest, SamePileTwiceGivesTheSameBits) {
  const uint64_t first = RunPile();
  const uint64_t second = RunPile();
  EXPECT_EQ(first, second);
}

}  // namespace

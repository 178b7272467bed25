// Counts heap allocations of the whole test program, to check that the per-frame bot
// queries do not allocate.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using tmtest::g_Allocations;

using namespace platform;

class NavMeshAllocationTest : public tmtest::EngineFixture {};

TEST_F(NavMeshAllocationTest, BotQueriesDoNotAllocate) {
  GameObject* root = scene().CreateObject("Level");
  auto* surface = root->AddComponent<NavMeshSurface>();
  auto box = [&](const Vec3& center, const Vec3& size) {
    GameObject* go = scene().CreateObject("Box", &root->transform());
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>(Vec3(0.0f), size);
  };
  box(Vec3(0, -0.5f, 0), Vec3(20, 1, 40));
  // Six walls run in a staircase from (-6, -12) to (6.5, 13) in x and z, so a path along the level
  // has to bend.
  for (int i = 0; i < 6; ++i) box(Vec3(-6.0f + 2.5f * i, 1, -12.0f + 5.0f * i), Vec3(4, 2, 0.5f));
  ASSERT_TRUE(surface->BuildNavMesh());

  NavMeshPath path;
  // Each frame does two samples and one path. The start and the target slide along x in opposite
  // directions over 16 frames, and the same path object is filled again each time.
  auto frame = [&](int i) {
    const NavMeshHit self = NavMesh::SamplePosition(Vec3(-8.0f + i % 16, 0.5f, -18.0f), 35.0f);
    const NavMeshHit aim = NavMesh::SamplePosition(Vec3(8.0f - i % 16, 3.0f, 18.0f), 100.0f);
    return self.hit && NavMesh::CalculatePath(self.position, aim.position, path);
  };
  ASSERT_TRUE(frame(0));  // first use may size the path's storage
  ASSERT_GE(path.corners().size(), 3u);
  // The counter covers the whole program, so nothing but the measured loop may run between the two
  // reads.
  const long before = g_Allocations.load();
  int found = 0;
  for (int i = 0; i < 100; ++i) found += frame(i) ? 1 : 0;
  EXPECT_EQ(g_Allocations.load() - before, 0);
  // Without this, queries that gave up early would also pass the allocation check.
  EXPECT_EQ(found, 100);
}

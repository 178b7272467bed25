// Counts heap allocations of the whole test program, to check that the per-frame bot
// queries do not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

namespace {
std::atomic<long> g_Allocations{0};
}

void* operator new(std::size_t size) {
  ++g_Allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  for (int i = 0; i < 6; ++i) box(Vec3(-6.0f + 2.5f * i, 1, -12.0f + 5.0f * i), Vec3(4, 2, 0.5f));
  ASSERT_TRUE(surface->BuildNavMesh());

  NavMeshPath path;
  auto frame = [&](int i) {
    const NavMeshHit self = NavMesh::SamplePosition(Vec3(-8.0f + i % 16, 0.5f, -18.0f), 35.0f);
    const NavMeshHit aim = NavMesh::SamplePosition(Vec3(8.0f - i % 16, 3.0f, 18.0f), 100.0f);
    return self.hit && NavMesh::CalculatePath(self.position, aim.position, path);
  };
  ASSERT_TRUE(frame(0));  // first use may size the path's storage
  ASSERT_GE(path.corners().size(), 3u);
  const long before = g_Allocations.load();
  int found = 0;
  for (int i = 0; i < 100; ++i) found += frame(i) ? 1 : 0;
  EXPECT_EQ(g_Allocations.load() - before, 0);
  EXPECT_EQ(found, 100);
}

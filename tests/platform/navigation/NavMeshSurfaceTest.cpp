#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshDebugDraw.h"
#include "platform/navigation/NavMeshLink.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class NavMeshSurfaceTest : public tmtest::EngineFixture {
 protected:
  /// A level root with a surface in 4 m tiles (0.2 m voxels).
  NavMeshSurface* MakeSurface(const Vec3& position = Vec3(0.0f)) {
    GameObject* root = scene().CreateObject("Level");
    root->transform().SetPosition(position);
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->settings.voxelSize = 0.2f;
    surface->settings.voxelHeight = 0.1f;
    surface->settings.tileSize = 20;
    surface->buildOnStart = false;
    return surface;
  }

  GameObject* AddBox(NavMeshSurface* surface, const char* name, const Vec3& center, const Vec3& size) {
    GameObject* go = scene().CreateObject(name, &surface->transform());
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>(Vec3(0.0f), size);
    return go;
  }

  /// 20 x 40 m of ground with its top at y = 0, in x [-10, 10] and z [-20, 20].
  GameObject* AddGround(NavMeshSurface* surface) {
    return AddBox(surface, "Ground", surface->transform().position() + Vec3(0, -0.5f, 0), Vec3(20, 1, 40));
  }
};

bool Blocked(const Vec3& groundPoint) { return !NavMesh::SamplePosition(groundPoint, 0.2f).hit; }

float DrawnArea(const NavMeshSurface& surface) {
  struct Area : NavMeshDebugDraw {
    float total = 0.0f;
    void Line(const Vec3&, const Vec3&, const Vec4&) override {}
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4&) override {
      total += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
  } area;
  surface.DrawNavMesh(area);
  return area.total;
}

}  // namespace

TEST_F(NavMeshSurfaceTest, BuildsFromStaticSolidCollidersOnly) {
  NavMeshSurface* surface = MakeSurface();
  AddGround(surface);
  struct Case {
    const char* kind;
    std::function<void(GameObject&)> setUp;
    bool blocks;
  } cases[] = {
      {"static", [](GameObject&) {}, true},
      {"kinematic body", [](GameObject& go) { go.AddComponent<Rigidbody>()->SetIsKinematic(true); }, true},
      {"dynamic body", [](GameObject& go) { go.AddComponent<Rigidbody>(); }, false},
      {"trigger", [](GameObject& go) { go.GetComponent<Collider>()->SetIsTrigger(true); }, false},
      {"disabled collider", [](GameObject& go) { go.GetComponent<Collider>()->SetEnabled(false); }, false},
      {"ignored by a modifier", [](GameObject& go) { go.AddComponent<NavMeshModifier>()->ignoreFromBuild = true; },
       false},
      {"modifier that keeps it", [](GameObject& go) { go.AddComponent<NavMeshModifier>(); }, true},
      {"inactive object", [](GameObject& go) { go.SetActive(false); }, false},
      {"layer outside the mask", [](GameObject& go) { go.SetLayer(5); }, false},
  };
  surface->layerMask = ~(1u << 5);
  const int count = static_cast<int>(std::size(cases));
  for (int i = 0; i < count; ++i) {
    // Pillars 3 m apart along z; a child of an ignored object is left out with it.
    GameObject* pillar = AddBox(surface, cases[i].kind, Vec3(0, 1, -15 + 3.0f * i), Vec3(1, 2, 1));
    cases[i].setUp(*pillar);
  }
  ASSERT_TRUE(surface->BuildNavMesh());
  for (int i = 0; i < count; ++i) EXPECT_EQ(Blocked(Vec3(0, 0, -15 + 3.0f * i)), cases[i].blocks) << cases[i].kind;
  EXPECT_FALSE(Blocked(Vec3(5, 0, 0)));  // open ground
}

TEST_F(NavMeshSurfaceTest, IgnoredParentLeavesItsChildrenOut) {
  NavMeshSurface* surface = MakeSurface();
  AddGround(surface);
  GameObject* group = scene().CreateObject("Group", &surface->transform());
  group->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
  GameObject* child = AddBox(surface, "Child", Vec3(2, 1, 2), Vec3(1, 2, 1));
  child->transform().SetParent(&group->transform());
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_FALSE(Blocked(Vec3(2, 0, 2)));
}

TEST_F(NavMeshSurfaceTest, LinkComponentBridgesAGapUntilItIsDisabled) {
  NavMeshSurface* surface = MakeSurface();
  AddBox(surface, "Near", Vec3(0, -0.5f, -5.5f), Vec3(6, 1, 9));  // z in [-10, -1]
  AddBox(surface, "Far", Vec3(0, -0.5f, 5.5f), Vec3(6, 1, 9));    // z in [1, 10]
  GameObject* jump = scene().CreateObject("Jump", &surface->transform());
  jump->transform().SetPosition(Vec3(1, 0, 0));
  auto* link = jump->AddComponent<NavMeshLink>();
  link->startPoint = Vec3(0, 0, -1.2f);
  link->endPoint = Vec3(0, 0, 1.2f);
  ASSERT_TRUE(surface->BuildNavMesh());

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
  bool throughLink = false;  // the link sits at x = 1, in the object's frame
  for (const Vec3& c : path.corners()) throughLink |= std::abs(c.x - 1.0f) < 0.1f && std::abs(c.z) < 1.5f;
  EXPECT_TRUE(throughLink);

  link->SetEnabled(false);
  EXPECT_GT(surface->RebuildChanged(), 0);
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Partial);
  EXPECT_LT(path.corners().back().z, -1.0f);
}

TEST_F(NavMeshSurfaceTest, RebuildChangedRedoesOnlyTheTilesTheChangeTouched) {
  // Ground grid: 5 x 10 tiles of 4 m from (-10, -20); a tile reads 1 m of border.
  NavMeshSurface* surface = MakeSurface();
  AddGround(surface);
  GameObject* pad = AddBox(surface, "Pad", Vec3(-8, 0.5f, -14), Vec3(1, 1, 1));  // inside tile (0, 1)
  auto* modifier = pad->AddComponent<NavMeshModifier>();
  ASSERT_TRUE(surface->BuildNavMesh());
  const int allTiles = surface->navMeshData().TileCount();
  ASSERT_EQ(allTiles, 50);
  EXPECT_TRUE(Blocked(Vec3(-8, 0, -14)));
  EXPECT_EQ(surface->RebuildChanged(), 0);  // nothing changed

  modifier->ignoreFromBuild = true;
  EXPECT_EQ(surface->RebuildChanged(), 1);
  EXPECT_FALSE(Blocked(Vec3(-8, 0, -14)));

  modifier->ignoreFromBuild = false;
  pad->transform().SetPosition(Vec3(-6, 0.5f, -14));  // now across the edge between tiles (0, 1) and (1, 1)
  EXPECT_EQ(surface->RebuildChanged(), 2);
  EXPECT_TRUE(Blocked(Vec3(-6, 0, -14)));
  EXPECT_FALSE(Blocked(Vec3(-8, 0, -14)));
  EXPECT_EQ(surface->navMeshData().TileCount(), allTiles);

  // Far tiles were kept: a path the length of the level still runs.
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(5, 0, -18), Vec3(-5, 0, 18), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);

  // The patched mesh is the one a build from scratch gives.
  const int polygons = surface->navMeshData().PolygonCount();
  const float area = DrawnArea(*surface);
  ASSERT_TRUE(surface->BuildAllTiles());
  EXPECT_EQ(surface->navMeshData().PolygonCount(), polygons);
  EXPECT_NEAR(DrawnArea(*surface), area, 1e-3f * area);
}

TEST_F(NavMeshSurfaceTest, QueriesUseTheSurfaceWithTheNearestPoint) {
  NavMeshSurface* near = MakeSurface();
  AddGround(near);
  NavMeshSurface* far = MakeSurface(Vec3(100, 5, 0));
  AddGround(far);
  Step();  // Start: buildOnStart is off, so nothing is built yet
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 1, 0), 5.0f).hit);
  ASSERT_TRUE(near->BuildNavMesh());
  ASSERT_TRUE(far->BuildNavMesh());

  EXPECT_NEAR(NavMesh::SamplePosition(Vec3(100, 6, 0), 5.0f).position.y, 5.0f, 0.15f);
  EXPECT_NEAR(NavMesh::SamplePosition(Vec3(0, 1, 0), 5.0f).position.y, 0.0f, 0.15f);
  // The gap between them is nearer the far surface's edge.
  EXPECT_NEAR(NavMesh::SamplePosition(Vec3(70, 5, 0), 100.0f).position.x, 90.4f, 0.3f);
  const std::vector<Vec3> corners = NavMesh::CalculatePath(Vec3(95, 5, -9), Vec3(105, 5, 10));
  ASSERT_GE(corners.size(), 2u);
  EXPECT_NEAR(glm::distance(corners.front(), Vec3(95, 5, -9)), 0.0f, 0.15f);
  EXPECT_NEAR(glm::distance(corners.back(), Vec3(105, 5, 10)), 0.0f, 0.15f);
  EXPECT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, 0), Vec3(100, 5, 0)).empty());  // no way between them

  far->gameObject().SetActive(false);  // a disabled surface is not asked
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(100, 6, 0), 5.0f).hit);
}

TEST_F(NavMeshSurfaceTest, BuildsOnStartAndCatchesUpWhenEnabledAgain) {
  NavMeshSurface* surface = MakeSurface();
  surface->buildOnStart = true;
  AddGround(surface);
  EXPECT_FALSE(surface->navMeshData().IsBuilt());
  Step();
  ASSERT_TRUE(surface->navMeshData().IsBuilt());

  // Inactive, the surface sees no geometry: a build then keeps the old mesh and waits.
  surface->gameObject().SetActive(false);
  AddBox(surface, "Pillar", Vec3(3, 1, 3), Vec3(1, 2, 1));
  EXPECT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(surface->navMeshData().SamplePosition(Vec3(3, 0, 3), 0.2f).hit);
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 0, 0), 1.0f).hit);  // not queried while inactive

  surface->gameObject().SetActive(true);
  EXPECT_TRUE(Blocked(Vec3(3, 0, 3)));
  EXPECT_FALSE(Blocked(Vec3(0, 0, 0)));
}

// A build on a worker thread gives the mesh a synchronous build gives, and its log lines
// (an off-mesh link spanning too many tiles) reach the log on the thread that waits for it.
TEST_F(NavMeshSurfaceTest, ABuildInTheBackgroundMatchesOneInTheForeground) {
  std::vector<std::thread::id> logThreads;
  Log::SetSink([&](LogLevel, const std::string&) { logThreads.push_back(std::this_thread::get_id()); });
  auto make = [&](const Vec3& at) {
    NavMeshSurface* s = MakeSurface(at);
    AddGround(s);
    AddBox(s, "Wall", at + Vec3(0, 1, 0), Vec3(12, 2, 1));
    GameObject* link = scene().CreateObject("FarLink", &s->transform());
    auto* l = link->AddComponent<NavMeshLink>();
    l->startPoint = Vec3(0, 0, -18);
    l->endPoint = Vec3(0, 0, 18);
    return s;
  };
  NavMeshSurface* foreground = make(Vec3(0.0f));
  NavMeshSurface* background = make(Vec3(100, 0, 0));
  ASSERT_TRUE(foreground->BuildNavMesh());
  const size_t foregroundLines = logThreads.size();
  EXPECT_GE(foregroundLines, 1u);
  background->BuildInBackground();
  const NavMeshData& mesh = background->navMeshData();  // waits
  ASSERT_TRUE(mesh.IsBuilt());
  EXPECT_EQ(mesh.PolygonCount(), foreground->navMeshData().PolygonCount());
  EXPECT_EQ(mesh.TileCount(), foreground->navMeshData().TileCount());
  NavMeshPath a, b;
  ASSERT_TRUE(foreground->navMeshData().CalculatePath(Vec3(0, 0, -5), Vec3(0, 0, 5), a));
  ASSERT_TRUE(mesh.CalculatePath(Vec3(100, 0, -5), Vec3(100, 0, 5), b));
  ASSERT_EQ(a.corners().size(), b.corners().size());
  for (size_t i = 0; i < a.corners().size(); ++i)
    EXPECT_NEAR(glm::distance(a.corners()[i] + Vec3(100, 0, 0), b.corners()[i]), 0.0f, 1e-3f);
  EXPECT_EQ(logThreads.size(), 2 * foregroundLines);
  for (std::thread::id id : logThreads) EXPECT_EQ(id, std::this_thread::get_id());
  // Changes after the background build are seen by the next local rebuild.
  AddBox(background, "Block", Vec3(100, 1, 10), Vec3(4, 2, 4));
  EXPECT_GT(background->RebuildChanged(), 0);
  Log::SetSink({});
}

#include <gtest/gtest.h>

#include "courses/CourseFixture.h"
#include "courses/NavRebuilds.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"

namespace {

using platform::Vec3;

class HexagonFloor : public tmtest::CourseFixture {
 protected:
  static constexpr int kColumns = 3, kRows = 6;
  game::HexagonPaths* paths = nullptr;
  platform::NavMeshSurface* surface = nullptr;
  game::FallingHexagon* grid[kRows][kColumns] = {};

  /// A 3 x 6 floor of 2 m tiles laid like bricks (every other row shifted by half a tile,
  /// so neighbours share an edge as hexagons do); forward neighbours from the renderers' bounds.
  void BuildFloor(bool hiddenPath, bool downLevel) {
    scene().Build([&] {
      platform::GameObject* root = scene().CreateObject("Floor");
      surface = root->AddComponent<platform::NavMeshSurface>();
      paths = root->AddComponent<game::HexagonPaths>();
      paths->m_IsDownLevel = downLevel;
      paths->m_NavmeshSurface = surface;
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
          grid[r][c] = Tile(*paths, Vec3(c * 2.0f + (r % 2), 0, r * 2.0f), hiddenPath, &root->transform());
      for (int c = 0; c < kColumns; ++c) paths->m_EndHexagons.push_back(grid[kRows - 1][c]);
    });
    paths->FindNearest();
    paths->ResetPaths();
    Step();
  }

  bool Green(const game::FallingHexagon* t) const {
    return t->m_MeshRenderer->sharedMaterial() == green && t->m_RevealMark->activeSelf();
  }
};

TEST_F(HexagonFloor, ForwardNeighboursAreTheOverlappingTilesOfTheNextRow) {
  BuildFloor(false, false);
  using List = std::vector<platform::Ref<game::FallingHexagon>>;
  EXPECT_EQ(grid[0][0]->m_NearestHexagons, (List{grid[1][0]}));
  EXPECT_EQ(grid[2][1]->m_NearestHexagons, (List{grid[3][0], grid[3][1]}));
  EXPECT_EQ(grid[1][1]->m_NearestHexagons, (List{grid[2][1], grid[2][2]}));
  EXPECT_TRUE(grid[kRows - 1][1]->m_NearestHexagons.empty());
}

TEST_F(HexagonFloor, ATouchedTileFallsVanishesAndIsBackAtReset) {
  BuildFloor(false, false);
  game::Player* runner = Competitor();
  platform::BoxCollider* feet = runner->gameObject().AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(0.5f));
  game::FallingHexagon* tile = grid[2][1];
  const Vec3 home = tile->transform().position();
  // Only a competitor counts.
  platform::BoxCollider* crate = scene().CreateObject("Crate")->AddComponent<platform::BoxCollider>();
  tile->OnTriggerEnter(*crate);
  EXPECT_FALSE(tile->m_IsFall);
  tile->OnTriggerEnter(*feet);
  EXPECT_TRUE(tile->m_IsFall);
  EXPECT_FALSE(tile->m_Rigidbody->isKinematic());
  Step(60);
  EXPECT_LT(tile->transform().position().y, home.y - 1.0f);
  EXPECT_TRUE(tile->gameObject().activeSelf());
  Step(130);
  EXPECT_FALSE(tile->gameObject().activeSelf());
  tile->ResetPosition();
  EXPECT_TRUE(tile->gameObject().activeSelf());
  EXPECT_FALSE(tile->m_IsFall);
  EXPECT_TRUE(tile->m_Rigidbody->isKinematic());
  EXPECT_EQ(tile->transform().position(), home);
}

TEST_F(HexagonFloor, HiddenPathRevealsTheTouchedTileAndTheNextTwo) {
  BuildFloor(true, false);
  game::FallingHexagon* chain[4] = {grid[0][0], grid[1][0], grid[2][1], grid[3][1]};
  for (int i = 0; i < 3; ++i) chain[i]->m_NextHexagon = chain[i + 1];
  for (auto* t : chain) t->m_IsStaticHexagon = true;
  game::Player* runner = Competitor();
  chain[0]->Collide(*runner);
  EXPECT_TRUE(Green(chain[0]));
  EXPECT_TRUE(Green(chain[1]));
  EXPECT_FALSE(Green(chain[2]));
  Step(7);  // the third tile follows a tenth of a second later
  EXPECT_TRUE(Green(chain[2]));
  EXPECT_FALSE(Green(chain[3]));
  EXPECT_FALSE(chain[0]->m_IsFall);
  // Off the path, an upper floor's tile falls even on a competitor's first touch.
  grid[0][2]->Collide(*runner);
  EXPECT_TRUE(grid[0][2]->m_IsFall);
  // The last tile of a path colours only itself.
  chain[3]->Collide(*runner);
  EXPECT_TRUE(Green(chain[3]));
}

TEST_F(HexagonFloor, ALowerFloorsFirstTouchGrowsAPathThatBotsThenRouteAlong) {
  BuildFloor(true, true);
  game::NavRebuilds::ResetStats();
  game::Player* first = Competitor("First");
  game::FallingHexagon* touched = grid[0][1];
  touched->Collide(*first);
  EXPECT_FALSE(touched->m_IsFall);
  EXPECT_TRUE(first->m_IsTouchedBelowLevelHexagon);
  EXPECT_EQ(game::NavRebuilds::Count(), 1);
  // The path runs to the far row, one tile a row, and only its tiles are navigable.
  std::vector<game::FallingHexagon*> path;
  for (game::FallingHexagon* t = touched; t; t = t->m_NextHexagon.Get()) path.push_back(t);
  ASSERT_EQ(path.size(), static_cast<size_t>(kRows));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const bool onPath = std::find(path.begin(), path.end(), grid[r][c]) != path.end();
      EXPECT_EQ(grid[r][c]->m_IsStaticHexagon, onPath || r == kRows - 1) << r << "," << c;
      EXPECT_EQ(grid[r][c]->m_NavMeshModifier->ignoreFromBuild, !grid[r][c]->m_IsStaticHexagon);
      if (!grid[r][c]->m_IsStaticHexagon) {
        EXPECT_FALSE(
            platform::NavMesh::SamplePosition(grid[r][c]->transform().position() + Vec3(0, 0.25f, 0), 0.4f).hit)
            << "off-path tile " << r << "," << c << " is on the mesh";
      }
    }
  const Vec3 from = touched->transform().position() + Vec3(0, 0.25f, 0);
  const Vec3 to = path.back()->transform().position() + Vec3(0, 0.25f, 0);
  platform::NavMeshPath route;
  ASSERT_TRUE(platform::NavMesh::CalculatePath(from, to, route));
  EXPECT_EQ(route.status(), platform::NavMeshPathStatus::Complete);

  // The same competitor's next non-path tile falls; another competitor grows another path.
  grid[0][0]->Collide(*first);
  EXPECT_TRUE(grid[0][0]->m_IsFall);
  game::Player* second = Competitor("Second");
  path[2]->Collide(*second);  // a path tile does not use up the first touch
  EXPECT_FALSE(second->m_IsTouchedBelowLevelHexagon);
  game::FallingHexagon* other = grid[1][0] == path[1] ? grid[1][2] : grid[1][0];
  other->Collide(*second);
  EXPECT_FALSE(other->m_IsFall);
  EXPECT_TRUE(other->m_IsStaticHexagon);
  EXPECT_TRUE(other->m_NextHexagon);
  EXPECT_EQ(game::NavRebuilds::Count(), 2);

  // Reset: only the start and end tiles stay on the path.
  paths->ResetPaths();
  for (int r = 0; r < kRows - 1; ++r)
    for (int c = 0; c < kColumns; ++c) {
      EXPECT_FALSE(grid[r][c]->m_IsStaticHexagon);
      EXPECT_FALSE(grid[r][c]->m_NextHexagon);
      EXPECT_FALSE(Green(grid[r][c]));
    }
  EXPECT_TRUE(Green(grid[kRows - 1][0]));
}

}  // namespace

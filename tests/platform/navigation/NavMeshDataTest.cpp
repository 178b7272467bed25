#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshDebugDraw.h"
#include "platform/navigation/NavMeshTestGeometry.h"

using namespace platform;

namespace {

// Small tiles give a grid fine enough to count rebuilt tiles: 20 voxels of 0.2 m make a tile of 4
// m.
NavMeshBuildSettings TestSettings() {
  NavMeshBuildSettings s;
  s.voxelSize = 0.2f;
  s.voxelHeight = 0.1f;
  s.tileSize = 20;  // 4 m tiles
  return s;
}

// A square of 40 m with its walkable top at y = 0.
NavMeshGeometry Ground() {
  NavMeshGeometry g;
  navtest::AddBox(g, Vec3(-20, -1, -20), Vec3(20, 0, 20));
  return g;
}

// Sums the distances between neighbouring corners; no corner or a single one gives 0.
float PathLength(const NavMeshPath& p) {
  float len = 0.0f;
  for (size_t i = 1; i < p.corners().size(); ++i) len += glm::distance(p.corners()[i - 1], p.corners()[i]);
  return len;
}

// A failed sample reports infinity on each axis, so its position cannot pass for a real point.
bool IsInfinite(const Vec3& v) { return std::isinf(v.x) && std::isinf(v.y) && std::isinf(v.z); }

}  // namespace

TEST(NavMeshData, SamplesTheNearestPointWithinTheDistanceOnly) {
  NavMeshData mesh;
  ASSERT_TRUE(mesh.Build(Ground(), TestSettings()));
  const float inf = std::numeric_limits<float>::infinity();
  // From x = 25 the nearest mesh point is near x = 19.7, about 5.3 m away: within a limit of 10
  // but not within 5. A negative limit finds nothing, even right above the mesh.
  struct Case {
    Vec3 position;
    float maxDistance;
    bool hit;
    Vec3 expected;
  } cases[] = {
      {{0, 1, 0}, 2.0f, true, {0, 0, 0}},        // straight below
      {{0, 5, 0}, 2.0f, false, {}},              // too far above
      {{25, 0, 3}, 10.0f, true, {19.7f, 0, 3}},  // beyond the edge (eroded by the radius)
      {{25, 0, 3}, 5.0f, false, {}},
      {{500, 0, 0}, inf, true, {19.7f, 0, 0}},  // no limit
      {{0, 1, 0}, -1.0f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.position.x << "," << c.position.y << " within " << c.maxDistance);
    const NavMeshHit hit = mesh.SamplePosition(c.position, c.maxDistance);
    EXPECT_EQ(hit.hit, c.hit);
    if (c.hit) {
      // The tolerances are a little more than one voxel, 0.2 m across and 0.1 m high.
      EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f);
      EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
      EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f);
      EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.position), 1e-4f);
    } else {
      EXPECT_TRUE(IsInfinite(hit.position));
    }
  }
}

TEST(NavMeshData, PathGoesAroundAWallWithCornersClearOfIt) {
  NavMeshGeometry g = Ground();
  navtest::AddBox(g, Vec3(-6, 0, -0.5f), Vec3(6, 2, 0.5f));
  NavMeshData mesh;
  ASSERT_TRUE(mesh.Build(g, TestSettings()));
  NavMeshPath path;
  // The straight line between these points crosses the middle of the wall, so a direct path would
  // be wrong.
  const Vec3 start(1, 0, -5), end(-1, 0, 5);
  ASSERT_TRUE(mesh.CalculatePath(start, end, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
  const auto& c = path.corners();
  ASSERT_GE(c.size(), 3u);
  EXPECT_NEAR(glm::distance(c.front(), start), 0.0f, 0.15f);
  EXPECT_NEAR(glm::distance(c.back(), end), 0.0f, 0.15f);
  // Every segment that crosses the wall's line does so beyond its end, outside the radius.
  for (size_t i = 1; i < c.size(); ++i) {
    const Vec3 a = c[i - 1], b = c[i];
    // Segments that stay on one side of z = 0 cannot cross the wall's line.
    if ((a.z < 0) == (b.z < 0)) continue;
    // The fraction of the segment at which z is 0: from z = -5 to z = 5 it is -5 / -10 = 0.5. The
    // next line takes x at that point.
    const float t = a.z / (a.z - b.z);
    EXPECT_GT(std::abs(a.x + (b.x - a.x) * t), 6.0f + 0.25f);
  }
  // The shortest way turns at about x = 6.3. Start and end lie 5.3 and 7.3 m from there in x, 6.3
  // on average, so two legs of about 8.04 m less half a metre of slack give a lower bound of about
  // 15.6 m.
  EXPECT_GT(PathLength(path), 2.0f * std::sqrt(6.3f * 6.3f + 5.0f * 5.0f) - 0.5f);
}

TEST(NavMeshData, PathEdgeCases) {
  NavMeshData mesh;
  ASSERT_TRUE(mesh.Build(Ground(), TestSettings()));
  NavMeshPath path;
  // Start equals end: a single corner.
  ASSERT_TRUE(mesh.CalculatePath(Vec3(2, 0, 2), Vec3(2, 0, 2), path));
  EXPECT_EQ(path.corners().size(), 1u);
  // An end far off the mesh: no path, no corners (the old ones are dropped).
  EXPECT_FALSE(mesh.CalculatePath(Vec3(2, 0, 2), Vec3(2, 30, 2), path));
  // The same path object held a corner from the call before, so this shows that a failure clears
  // it.
  EXPECT_TRUE(path.corners().empty());
  EXPECT_EQ(path.status(), NavMeshPathStatus::Invalid);
  // Nothing built: no path, no hit.
  NavMeshData empty;
  EXPECT_FALSE(empty.CalculatePath(Vec3(0), Vec3(1), path));
  EXPECT_FALSE(empty.SamplePosition(Vec3(0), 100.0f).hit);
}

TEST(NavMeshData, OffMeshLinkCrossesAGapInItsDirectionsOnly) {
  struct Case {
    bool withLink;
    bool bidirectional;
    bool forwardComplete;
    bool backwardComplete;
  } cases[] = {{false, false, false, false}, {true, true, true, true}, {true, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "link " << c.withLink << " both ways " << c.bidirectional);
    NavMeshGeometry g;
    // Two floors with a gap of 2 m between z = -1 and z = 1, which can be crossed only by a link.
    navtest::AddBox(g, Vec3(-3, -1, -10), Vec3(3, 0, -1));
    navtest::AddBox(g, Vec3(-3, -1, 1), Vec3(3, 0, 10));
    // The link's ends lie 0.2 m inside the floors' edges, where the agent's radius has already
    // taken the mesh away. The radius of 0.5 lets them snap to what is left.
    if (c.withLink) g.links.push_back({Vec3(0, 0, -1.2f), Vec3(0, 0, 1.2f), 0.5f, c.bidirectional});
    NavMeshData mesh;
    ASSERT_TRUE(mesh.Build(g, TestSettings()));
    NavMeshPath path;
    const Vec3 a(0, 0, -5), b(0, 0, 5);
    // The call also succeeds when the end cannot be reached; the status tells a complete path from
    // a partial one.
    ASSERT_TRUE(mesh.CalculatePath(a, b, path));
    EXPECT_EQ(path.status() == NavMeshPathStatus::Complete, c.forwardComplete);
    if (c.forwardComplete) {
      EXPECT_NEAR(glm::distance(path.corners().back(), b), 0.0f, 0.15f);
      // The link's start is marked, snapped onto the eroded edge; its end follows it.
      int linkStarts = 0;
      for (size_t i = 0; i < path.corners().size(); ++i) {
        if (!path.CornerStartsLink(i)) continue;
        ++linkStarts;
        EXPECT_LE(glm::distance(path.corners()[i], Vec3(0, 0, -1.2f)), 0.5f);  // within the link radius
        // A corner that starts a link needs a next one, since that is where the link lands.
        ASSERT_LT(i + 1, path.corners().size());
        EXPECT_LE(glm::distance(path.corners()[i + 1], Vec3(0, 0, 1.2f)), 0.5f);
      }
      EXPECT_EQ(linkStarts, 1);
    } else {
      // Clamped to the reachable side, at its edge.
      EXPECT_LT(path.corners().back().z, -1.0f);
      EXPECT_GT(path.corners().back().z, -2.0f);
    }
    ASSERT_TRUE(mesh.CalculatePath(b, a, path));
    // On the way back, a link that is not bidirectional must not be used.
    EXPECT_EQ(path.status() == NavMeshPathStatus::Complete, c.backwardComplete);
  }
}

TEST(NavMeshData, ALinkThatMissesTheMeshIsReported) {
  NavMeshGeometry g = Ground();
  // The end is 3 m above the ground, far outside the link's radius of 0.5.
  g.links.push_back({Vec3(0, 0, 0), Vec3(0, 3, 2), 0.5f, true});  // its end hangs in the air
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Warning) warnings.push_back(text);
  });
  NavMeshData mesh;
  // A link that finds no mesh is left out with a warning and does not fail the build.
  EXPECT_TRUE(mesh.Build(g, TestSettings()));
  // The sink writes to a local vector, so it has to go before the test returns.
  Log::SetSink(nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("at its end"), std::string::npos) << warnings[0];
}

TEST(NavMeshData, UpdateTilesRebuildsOnlyTheTilesAChangeTouches) {
  // 40 m of ground in 4 m tiles: a 10 x 10 grid starting at (-20, -20).
  struct Case {
    const char* where;
    Vec3 min, max;
    // How many tiles the change should rebuild. Tile edges lie at multiples of 4 m: a box from 1.5
    // to 2.5 stays well inside one tile, while one from 3.5 to 4.5 reaches over the edge at 4,
    // along one axis or both.
    int tiles;
  } cases[] = {
      {"inside one tile", {1.5f, 0, 1.5f}, {2.5f, 1, 2.5f}, 1},
      {"across a tile edge", {3.5f, 0, 1.5f}, {4.5f, 1, 2.5f}, 2},
      {"on a tile corner", {3.5f, 0, 3.5f}, {4.5f, 1, 4.5f}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    NavMeshGeometry g = Ground();
    navtest::AddBox(g, c.min, c.max);
    NavMeshData mesh;
    ASSERT_TRUE(mesh.Build(g, TestSettings()));
    ASSERT_EQ(mesh.TileCount(), 100);
    EXPECT_EQ(mesh.lastRebuiltTileCount(), 100);
    // Multiplying by (1, 0, 1) drops the box's centre to the ground; the first case gives (2, 0,
    // 2).
    const Vec3 inside = (c.min + c.max) * 0.5f * Vec3(1, 0, 1);
    EXPECT_FALSE(mesh.SamplePosition(inside, 0.2f).hit);                             // the box stands there
    const NavMeshHit beside = mesh.SamplePosition(inside + Vec3(0, 0, 1.2f), 0.3f);  // same tile
    ASSERT_TRUE(beside.hit);

    // The caller names the changed area by the removed box's bounds and passes the whole new
    // geometry, here the ground without the box.
    const Aabb removed{c.min, c.max};
    EXPECT_EQ(mesh.UpdateTiles(Ground(), std::span(&removed, 1)), c.tiles);
    EXPECT_EQ(mesh.TileCount(), 100);
    EXPECT_TRUE(mesh.SamplePosition(inside, 0.2f).hit);  // walkable once it is gone
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(Vec3(-15, 0, -15), Vec3(15, 0, 15), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
    // A point sampled before the rebuild still starts a path (its old polygon is gone).
    ASSERT_TRUE(mesh.CalculatePath(beside.position, Vec3(15, 0, 15), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
    // The start must be found again by its position, close to where it was sampled.
    EXPECT_NEAR(glm::distance(path.corners().front(), beside.position), 0.0f, 0.05f);
  }
}

// A spread build leaves the mesh as it was until its last step, then gives what the build
// at once gives: from nothing, and as an update of a few tiles.
TEST(NavMeshData, ASpreadBuildChangesNothingUntilItEndsThenMatchesTheBuildAtOnce) {
  NavMeshGeometry withBox = Ground();
  const Aabb box{Vec3(1.5f, 0, 1.5f), Vec3(6.5f, 1, 2.5f)};
  navtest::AddBox(withBox, box.min, box.max);
  const Vec3 inside(2.0f, 0.0f, 2.0f);
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update ? "update" : "from nothing");
    NavMeshData mesh;
    if (update) {
      ASSERT_TRUE(mesh.Build(withBox, TestSettings()));
    }
    const int polygonsBefore = mesh.PolygonCount();
    if (update)
      mesh.BeginSpreadUpdate(Ground(), std::span(&box, 1));
    else
      mesh.BeginSpreadBuild(withBox, TestSettings());
    int steps = 1;
    while (!mesh.ContinueSpread()) {
      ++steps;
      EXPECT_EQ(mesh.PolygonCount(), polygonsBefore);
      EXPECT_EQ(mesh.IsBuilt(), update);
      if (update) {
        EXPECT_FALSE(mesh.SamplePosition(inside, 0.2f).hit);  // the box still stands there
      }
    }
    EXPECT_FALSE(mesh.SpreadPending());
    NavMeshData atOnce;
    ASSERT_TRUE(atOnce.Build(update ? Ground() : withBox, TestSettings()));
    EXPECT_EQ(mesh.TileCount(), atOnce.TileCount());
    EXPECT_EQ(mesh.PolygonCount(), atOnce.PolygonCount());
    EXPECT_EQ(mesh.SamplePosition(inside, 0.2f).hit, update);
    // One step a tile with geometry of its own (edge cells of the spare ring too), and the
    // last one puts them in place: an update of a few tiles takes a few steps.
    EXPECT_GE(steps, mesh.lastRebuiltTileCount() + 1);
    EXPECT_EQ(steps < 20, update) << steps;
    NavMeshPath a, b;
    ASSERT_TRUE(mesh.CalculatePath(Vec3(-15, 0, -15), Vec3(15, 0, 15), a));
    ASSERT_TRUE(atOnce.CalculatePath(Vec3(-15, 0, -15), Vec3(15, 0, 15), b));
    EXPECT_EQ(a.corners(), b.corners());
  }
  // Another build first completes what is pending.
  NavMeshData mesh;
  mesh.BeginSpreadBuild(withBox, TestSettings());
  EXPECT_TRUE(mesh.SpreadPending());
  mesh.UpdateTiles(Ground(), std::span(&box, 1));
  EXPECT_FALSE(mesh.SpreadPending());
  EXPECT_TRUE(mesh.SamplePosition(inside, 0.2f).hit);
}

TEST(NavMeshData, GrowthPastTheGeometryIsLocalUntilItLeavesTheGrid) {
  // The grid keeps one spare tile all round; growing further needs a new grid.
  struct Case {
    // The ground ends at x = 20 and the spare tile at x = 24, so growth to 23 fits and growth to
    // 30 does not.
    float reach;
    bool local;
  } cases[] = {{23.0f, true}, {30.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reach);
    NavMeshData mesh;
    ASSERT_TRUE(mesh.Build(Ground(), TestSettings()));
    NavMeshGeometry g = Ground();
    const Aabb added{Vec3(20, -1, -1), Vec3(c.reach, 0, 1)};
    navtest::AddBox(g, added.min, added.max);
    const int rebuilt = mesh.UpdateTiles(g, std::span(&added, 1));
    // A strip 2 m wide touches a few tiles, whereas a new grid means building more than a hundred
    // again.
    EXPECT_EQ(rebuilt < 10, c.local) << rebuilt;
    EXPECT_TRUE(mesh.SamplePosition(Vec3(c.reach - 1.0f, 0, 0), 0.2f).hit);
  }
}

TEST(NavMeshData, DebugDrawCoversTheWalkableArea) {
  struct Recorder : NavMeshDebugDraw {
    float area = 0.0f;
    int lines = 0;
    void Line(const Vec3&, const Vec3&, const Vec4&) override { ++lines; }
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4&) override {
      // Half the length of the cross product of two edges is the triangle's area.
      area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
  } draw;
  NavMeshData mesh;
  ASSERT_TRUE(mesh.Build(Ground(), TestSettings()));
  mesh.DebugDraw(draw);
  // Two voxels are 0.4 m on each side, so 40 m shrinks to 39.2 m. The tolerance of 30 is about 2
  // percent of the area.
  EXPECT_NEAR(draw.area, 39.2f * 39.2f, 30.0f);  // the ground less two voxels of radius all round
  EXPECT_GT(draw.lines, 100);
}

TEST(NavMeshData, BadTrianglesAreLeftOutAndOversizedAreasRefused) {
  NavMeshGeometry g = Ground();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // This vertex must not spoil the bounds that the grid is laid over; the count of 100 tiles below
  // shows that the ground alone decides them.
  g.vertices.push_back(Vec3(nan, 0, 0));
  const uint32_t bad = static_cast<uint32_t>(g.vertices.size() - 1);
  g.indices.insert(g.indices.end(), {0, 1, bad, 0, 1, 9999, 0, 1});  // NaN corner, out of range, a stray pair
  g.links.push_back({Vec3(0, 0, nan), Vec3(0, 0, 1), 0.5f, true});
  NavMeshData mesh;
  ASSERT_TRUE(mesh.Build(g, TestSettings()));
  EXPECT_EQ(mesh.TileCount(), 100);

  int errors = 0;
  Log::SetSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
  NavMeshGeometry huge;
  // A square of 200 km would need 50,000 by 50,000 tiles, or 2.5 billion, more than a 32-bit int
  // can count.
  navtest::AddBox(huge, Vec3(-1e5f, -1, -1e5f), Vec3(1e5f, 0, 1e5f));
  EXPECT_FALSE(mesh.Build(huge, TestSettings()));
  // The mesh was built successfully above, so a refused build also drops the earlier result.
  EXPECT_FALSE(mesh.IsBuilt());
  NavMeshBuildSettings broken = TestSettings();
  broken.voxelSize = 0.0f;
  EXPECT_FALSE(mesh.Build(Ground(), broken));
  Log::SetSink(nullptr);
  EXPECT_EQ(errors, 2);  // each refusal says why
}

// Sizes turn into voxel counts; none of these may reach the int conversion (the sanitizer
// build checks that the refusal comes first).
TEST(NavMeshData, SettingsThatCannotBeVoxelisedAreRefused) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    // Breaks one setting of an otherwise valid set, so a refusal can be traced to that value.
    std::function<void(NavMeshBuildSettings&)> spoil;
  } cases[] = {
      {"no voxel width", [](NavMeshBuildSettings& s) { s.voxelSize = 0.0f; }},
      {"infinite voxel width", [&](NavMeshBuildSettings& s) { s.voxelSize = inf; }},
      {"voxel width not a number", [](NavMeshBuildSettings& s) { s.voxelSize = std::nanf(""); }},
      {"vanishing voxel height", [](NavMeshBuildSettings& s) { s.voxelHeight = 1e-30f; }},
      {"endless edges", [](NavMeshBuildSettings& s) { s.maxEdgeLength = 1e30f; }},
      {"infinite agent", [&](NavMeshBuildSettings& s) { s.agentHeight = inf; }},
  };
  // The refusals are expected here, so their messages are swallowed.
  Log::SetSink([](LogLevel, const std::string&) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshBuildSettings s = TestSettings();
    c.spoil(s);
    NavMeshData mesh;
    EXPECT_FALSE(mesh.Build(Ground(), s));
  }
  Log::SetSink(nullptr);
}

TEST(NavMeshData, TwoLevelsSampleTheLevelUnderThePointAndDropOneWay) {
  NavMeshGeometry g;
  navtest::AddBox(g, Vec3(-5, -1, -10), Vec3(5, 0, 10));                     // lower floor, y = 0
  navtest::AddBox(g, Vec3(-5, 3, -10), Vec3(5, 3.5f, 0));                    // upper floor over its first half, y = 3.5
  g.links.push_back({Vec3(0, 3.5f, -0.6f), Vec3(0, 0, 1.5f), 0.5f, false});  // drop off its edge
  NavMeshData mesh;
  ASSERT_TRUE(mesh.Build(g, TestSettings()));
  // A sample takes the nearest level, above or below. From y = 1.2 the lower floor is 1.2 m away
  // and the upper one 2.3 m, so the lower wins; from y = 5 the upper floor is the nearer.
  struct Case {
    Vec3 from;
    float expectedY;
  } cases[] = {{{0, 0.2f, -5}, 0.0f}, {{0, 3.7f, -5}, 3.5f}, {{0, 1.2f, -5}, 0.0f}, {{0, 5.0f, -5}, 3.5f}};
  for (const Case& c : cases) EXPECT_NEAR(mesh.SamplePosition(c.from, 35.0f).position.y, c.expectedY, 0.15f);

  NavMeshPath path;
  // The way down exists only through the link, which leaves the upper floor near its edge and
  // lands at z = 1.5 below.
  ASSERT_TRUE(mesh.CalculatePath(Vec3(0, 3.5f, -5), Vec3(0, 0, 8), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
  ASSERT_TRUE(mesh.CalculatePath(Vec3(0, 0, 8), Vec3(0, 3.5f, -5), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Partial);  // no way back up
}

TEST(NavMeshData, StepsUpToTheClimbHeightAreWalkable) {
  struct Case {
    float step;
    bool walkable;
  } cases[] = {{0.2f, true}, {0.45f, false}};  // the climb is 0.3 m
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    NavMeshGeometry g = Ground();
    // The step's edge at z = 5 spans the full width, so no path can go around it.
    navtest::AddBox(g, Vec3(-20, 0, 5), Vec3(20, c.step, 20));  // a raised half, the whole width
    NavMeshData mesh;
    ASSERT_TRUE(mesh.Build(g, TestSettings()));
    NavMeshPath path;
    // For the high step the call still returns true, with a path that stops short of the raised
    // half; the status is what differs.
    ASSERT_TRUE(mesh.CalculatePath(Vec3(0, 0, 0), Vec3(0, c.step, 10), path));
    EXPECT_EQ(path.status() == NavMeshPathStatus::Complete, c.walkable);
  }
}

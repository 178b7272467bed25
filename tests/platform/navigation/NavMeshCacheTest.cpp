/*
 * Checks that a navigation mesh loaded from the on-disk cache behaves like a freshly built one,
 * and that a file which does not match leads to a normal build. Build looks in the cache under a
 * key made from geometry and settings, and stores its tiles when it finds nothing usable. The
 * tests build once to fill the cache, then change the input, the file or the folder and build
 * again. They judge the result by lastBuildFromCache, the corners of one fixed path, the file
 * count and the warnings. The cache folder and log sink are global, so the fixture resets both.
 */
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshTestGeometry.h"
#include "support/OutsideFiles.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// The settings are part of the cache key, so a Build and a Key call must pass the same ones to
// arrive at the same file.
NavMeshBuildSettings Settings() {
  NavMeshBuildSettings s;
  s.voxelSize = 0.2f;
  s.tileSize = 20;
  return s;
}

// A floor split by a wall with a gap at one end: the path must go around.
NavMeshGeometry WalledFloor(float wallEnd = 6.0f) {
  NavMeshGeometry g;
  navtest::AddBox(g, Vec3(-10, -1, -10), Vec3(10, 0, 10));
  // The wall runs from x = -10 to wallEnd across a floor that ends at x = 10. The default of 6
  // leaves a gap 4 units wide, and another wallEnd gives another geometry and so another key.
  navtest::AddBox(g, Vec3(-10, 0, -0.5f), Vec3(wallEnd, 2, 0.5f));
  return g;
}

// Start and goal lie on opposite sides of the wall at x = -5, so the corners depend on where the
// wall ends. This makes the list a compact way to compare two meshes. No path gives an empty list.
std::vector<Vec3> PathCorners(const NavMeshData& mesh) {
  NavMeshPath path;
  if (!mesh.CalculatePath(Vec3(-5, 0, -5), Vec3(-5, 0, 5), path)) return {};
  return path.corners();
}

class NavMeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("tm_navcache_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A file left from an earlier run would turn the first build of a test into a cache hit.
    fs::remove_all(folder);
    NavMeshCache::SetFolder(folder);
  }
  void TearDown() override {
    NavMeshCache::SetFolder({});
    // Tests install sinks that refer to their own local variables, so a sink must not outlive its
    // test.
    Log::SetSink({});
    fs::remove_all(folder);
  }
  int Files() const {
    int n = 0;
    // With an error code, a folder that does not exist yet counts as zero files instead of
    // throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) n += e.path().extension() == ".nav";
    return n;
  }
  // What a build gives with no cache at all.
  static std::vector<Vec3> Uncached(const NavMeshGeometry& g, int* polygons = nullptr) {
    // The caller's folder is remembered and put back, so this can be called in the middle of a
    // test without switching its cache off.
    const fs::path keep = NavMeshCache::Folder();
    NavMeshCache::SetFolder({});
    NavMeshData mesh;
    // A fatal assertion returns without a value, so GoogleTest allows it only in void functions.
    // That is why this one is EXPECT.
    EXPECT_TRUE(mesh.Build(g, Settings()));
    NavMeshCache::SetFolder(keep);
    if (polygons) *polygons = mesh.PolygonCount();
    return PathCorners(mesh);
  }
  fs::path folder;
};

TEST_F(NavMeshCacheTest, ASecondBuildOfTheSameInputLoadsTheSameMesh) {
  const NavMeshGeometry g = WalledFloor();
  int polygons = 0;
  // This build runs with the cache off and stores nothing, so the next one still finds an empty
  // cache.
  const std::vector<Vec3> expected = Uncached(g, &polygons);
  // A straight line would have two corners, start and goal. A third means that the path turned at
  // the wall.
  ASSERT_GE(expected.size(), 3u) << "the path goes around the wall";

  NavMeshData first;
  ASSERT_TRUE(first.Build(g, Settings()));
  EXPECT_FALSE(first.lastBuildFromCache()) << "nothing stored yet";
  EXPECT_EQ(Files(), 1);
  EXPECT_TRUE(fs::exists(NavMeshCache::FileFor(NavMeshCache::Key(g, Settings()))));

  NavMeshData second;
  ASSERT_TRUE(second.Build(g, Settings()));
  EXPECT_TRUE(second.lastBuildFromCache());
  EXPECT_EQ(second.TileCount(), first.TileCount());
  EXPECT_EQ(second.PolygonCount(), polygons);
  // A load reports the same number of rebuilt tiles as a build, so callers need not tell the two
  // apart.
  EXPECT_EQ(second.lastRebuiltTileCount(), first.lastRebuiltTileCount());
  EXPECT_EQ(PathCorners(second), expected);
  // A loaded mesh takes local rebuilds like a built one.
  const NavMeshGeometry opened = WalledFloor(-2.0f);
  // The old wall ended at x = 6 and the new one ends at -2, so this box is exactly the piece that
  // was taken away. Tiles outside it have no reason to change.
  const Aabb change{Vec3(-2, 0, -0.5f), Vec3(6, 2, 0.5f)};
  EXPECT_GT(second.UpdateTiles(opened, std::span(&change, 1)), 0);
  EXPECT_EQ(PathCorners(second), Uncached(opened));
}

// Detour gives a tile room for a link's landing even when it does not keep the link (its start
// lies above the tile's mesh), so a stored tile may have more link room than its own links need.
TEST_F(NavMeshCacheTest, ATileWithRoomForALinkItDoesNotKeepLoadsFromTheCache) {
  NavMeshGeometry g = WalledFloor();
  g.links.push_back({Vec3(-8, 0, -9), Vec3(-8, 0, -7), 0.5f, true});
  // This link starts 6 units above the floor, which makes it the one that is not kept. The link
  // before it has both ends on the floor.
  g.links.push_back({Vec3(8, 6, 8), Vec3(8, 0, 7), 0.5f, false});
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, const std::string& m) {
    if (level != LogLevel::Info) warnings.push_back(m);
  });
  NavMeshData first;
  ASSERT_TRUE(first.Build(g, Settings()));
  NavMeshData second;
  ASSERT_TRUE(second.Build(g, Settings()));
  EXPECT_TRUE(second.lastBuildFromCache());
  EXPECT_EQ(PathCorners(second), PathCorners(first));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(NavMeshCacheTest, AnotherInputIsBuiltNotLoaded) {
  NavMeshData mesh;
  ASSERT_TRUE(mesh.Build(WalledFloor(), Settings()));
  struct Case {
    const char* what;
    NavMeshGeometry geometry;
    NavMeshBuildSettings settings;
  };
  NavMeshBuildSettings coarser = Settings();
  coarser.voxelSize = 0.3f;
  NavMeshGeometry linked = WalledFloor();
  // The link crosses the wall at x = -8, so it can change the path as well as the key.
  linked.links.push_back({Vec3(-8, 0, -2), Vec3(-8, 0, 2), 0.5f, true});
  const Case cases[] = {
      {"the wall moved", WalledFloor(2.0f), Settings()},
      {"other settings", WalledFloor(), coarser},
      {"a link added", linked, Settings()},
  };
  // The build above left one file. Each case must add exactly one more and leave the earlier ones
  // in place.
  int files = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshData other;
    ASSERT_TRUE(other.Build(c.geometry, c.settings));
    EXPECT_FALSE(other.lastBuildFromCache());
    EXPECT_EQ(Files(), ++files) << "stored beside the others";
    // The reference mesh is built with the cache off. Otherwise it would load what the build
    // before it stored, and the comparison would prove nothing.
    NavMeshCache::SetFolder({});
    NavMeshData fresh;
    ASSERT_TRUE(fresh.Build(c.geometry, c.settings));
    NavMeshCache::SetFolder(folder);
    EXPECT_EQ(PathCorners(other), PathCorners(fresh));
  }
}

TEST_F(NavMeshCacheTest, ADamagedFileIsRebuiltAndWrittenAgain) {
  const NavMeshGeometry g = WalledFloor();
  const std::vector<Vec3> expected = Uncached(g);
  const uint64_t key = NavMeshCache::Key(g, Settings());
  const fs::path file = NavMeshCache::FileFor(key);
  using Bytes = std::vector<char>;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  // The edits rely on the file layout: the key starts at byte 8 and the payload size at byte 16.
  // Byte 16 + 7 is the top byte of that 8-byte size on a little-endian machine, so 0x7f there
  // claims far more data than any file holds. The byte 100 from the end lies in the tile data.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"cut short", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"one byte too many", [](Bytes& b) { b.push_back(0); }},
      {"a payload byte flipped", [](Bytes& b) { b[b.size() - 100] ^= 0x10; }},
      {"the stored key changed", [](Bytes& b) { b[8] ^= 1; }},
      {"a huge payload size", [](Bytes& b) { b[16 + 7] = 0x7f; }},
      {"garbage", [](Bytes& b) { std::fill(b.begin(), b.end(), 'x'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      NavMeshData mesh;
      // The previous case removed its file, so this build writes an intact one to spoil.
      ASSERT_TRUE(mesh.Build(g, Settings()));
    }
    Bytes bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the fixed offsets used by the cases, of which size - 100 needs the most room.
    ASSERT_GT(bytes.size(), 200u);
    c.spoil(bytes);
    // The temporary stream closes at the end of the statement, so the next build sees the whole
    // spoilt file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    NavMeshData rebuilt;
    ASSERT_TRUE(rebuilt.Build(g, Settings()));
    EXPECT_FALSE(rebuilt.lastBuildFromCache());
    EXPECT_EQ(PathCorners(rebuilt), expected);
    NavMeshData loaded;
    ASSERT_TRUE(loaded.Build(g, Settings()));
    EXPECT_TRUE(loaded.lastBuildFromCache()) << "the rebuilt tiles were stored again";
    EXPECT_EQ(PathCorners(loaded), expected);
    fs::remove(file);
  }
}

// Worker threads read these files while the main thread waits for them: whatever sits at
// the name, the build returns (built afresh) and the warning names the file.
TEST_F(NavMeshCacheTest, AnythingButARegularFileOfBoundedSizeIsBuiltInstead) {
  const NavMeshGeometry g = WalledFloor();
  const std::vector<Vec3> expected = Uncached(g);
  const fs::path file = NavMeshCache::FileFor(NavMeshCache::Key(g, Settings()));
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Warning) warnings.push_back(m);
  });
  for (const support::OutsideFile& c : support::OutsideFiles((256u << 20) + 40)) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left at the name. The folder is made again because the case
    // puts its object there before any build has run.
    fs::remove_all(folder);
    fs::create_directories(folder);
    warnings.clear();
    c.make(file);
    const auto corners = support::ReturnsInTime(c.name, [&] {
      NavMeshData mesh;
      // The lambda returns the corners, so a fatal assertion could not be used in it.
      EXPECT_TRUE(mesh.Build(g, Settings()));
      EXPECT_FALSE(mesh.lastBuildFromCache());
      return PathCorners(mesh);
    });
    EXPECT_EQ(corners, expected);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
  }
}

// A file whose checksum holds but whose blocks are not this build's tiles: Detour would follow
// any index in them, so each is refused, the mesh built instead and the file named.
TEST_F(NavMeshCacheTest, TilesThatDoNotFitTheGridAreRefusedAndRebuilt) {
  const NavMeshGeometry g = WalledFloor();
  const uint64_t key = NavMeshCache::Key(g, Settings());
  const std::vector<Vec3> expected = Uncached(g);
  NavMeshData source;
  ASSERT_TRUE(source.Build(g, Settings()));
  std::vector<NavMeshCache::Tile> genuine;
  // Reading back what the build stored gives intact tiles to forge from, without a second way of
  // making them.
  ASSERT_TRUE(NavMeshCache::Load(key, genuine));
  ASSERT_FALSE(genuine.empty());
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Warning) warnings.push_back(m);
  });

  using Tiles = std::vector<NavMeshCache::Tile>;
  // Edits the largest tile's sections in place, laid out as Detour lays them.
  struct Sections {
    dtMeshHeader* header;
    float* verts;
    dtPoly* polys;
    dtPolyDetail* details;
    unsigned char* detailTris;
    dtBVNode* bvTree;
  };
  const auto edit = [](std::function<void(Sections&)> f) {
    // The function is captured by value because the returned lambda is called long after edit has
    // returned.
    return [f](Tiles& tiles) {
      // The largest tile gives the edits the most polygons, edges and tree nodes to work on.
      auto& tile = *std::max_element(tiles.begin(), tiles.end(),
                                     [](const auto& a, const auto& b) { return a.data.size() < b.data.size(); });
      unsigned char* d = tile.data.data();
      Sections s{};
      s.header = reinterpret_cast<dtMeshHeader*>(d);
      const dtMeshHeader& h = *s.header;
      // Each section starts where the one before it ends, rounded up to a multiple of 4 bytes, so
      // a wrong size here would shift every pointer after it.
      d += dtAlign4(sizeof(dtMeshHeader));
      s.verts = reinterpret_cast<float*>(d);
      d += dtAlign4(static_cast<int>(sizeof(float) * 3 * h.vertCount));
      s.polys = reinterpret_cast<dtPoly*>(d);
      d += dtAlign4(static_cast<int>(sizeof(dtPoly) * h.polyCount));
      // The link section is stepped over without keeping a pointer, since no case edits a link.
      d += dtAlign4(static_cast<int>(sizeof(dtLink) * h.maxLinkCount));
      s.details = reinterpret_cast<dtPolyDetail*>(d);
      d += dtAlign4(static_cast<int>(sizeof(dtPolyDetail) * h.detailMeshCount));
      d += dtAlign4(static_cast<int>(sizeof(float) * 3 * h.detailVertCount));
      s.detailTris = d;
      d += dtAlign4(4 * h.detailTriCount);
      s.bvTree = reinterpret_cast<dtBVNode*>(d);
      // The edit comes last because h refers to the header itself. A count changed earlier would
      // move the sections computed after it.
      f(s);
    };
  };
  // The first polygon edge with a neighbour of the given kind.
  const auto edgeWhere = [](Sections& s, bool external) -> unsigned short* {
    for (int i = 0; i < s.header->polyCount; ++i)
      for (int j = 0; j < s.polys[i].vertCount; ++j) {
        unsigned short& n = s.polys[i].neis[j];
        // An entry of 0 means no neighbour. With DT_EXT_LINK set the edge is a portal to another
        // tile and the low bits name the side; otherwise the entry is the index of a polygon in
        // this tile plus one.
        if (n != 0 && ((n & DT_EXT_LINK) != 0) == external) return &n;
      }
    return nullptr;
  };
  struct Case {
    const char* what;
    const char* said;
    std::function<void(Tiles&)> forge;
  };
  // The expected words differ so that each case proves its own check and not an earlier one. In
  // the tree, a node's i of zero or more is a polygon index, and a negative one is the number of
  // nodes to skip, so -(bvNodeCount + 1) at the first node leads past the end. Seven corners is
  // one more than the six a Detour polygon has room for.
  const Case cases[] = {
      {"outside the grid", "names another cell",
       [](Tiles& t) {
         // Only the position stored beside the data moves. The header inside the data still names
         // the old cell.
         for (auto& tile : t) tile.x += 100;
       }},
      {"counts that do not lay out its size", "not what its counts lay out",
       [](Tiles& t) { t[0].data.resize(t[0].data.size() - 4); }},
      {"garbage", "shorter than a tile header",
       [](Tiles& t) {
         // These 64 bytes are fewer than the 100 of a dtMeshHeader, so the counts must not be read
         // at all.
         t = {{0, 0, std::vector<unsigned char>(64, 7)}};
       }},
      {"a second tile for one cell", "a second tile for one cell", [](Tiles& t) { t.push_back(t[0]); }},
      {"a header for another cell", "names another cell", edit([](Sections& s) { s.header->x += 1; })},
      {"a polygon corner past the vertices", "corner past the vertices",
       edit([](Sections& s) { s.polys[0].verts[1] = 60000; })},
      {"seven corners", "wrong number of corners", edit([](Sections& s) { s.polys[0].vertCount = 7; })},
      {"an off-mesh polygon among the ground", "wrong kind",
       edit([](Sections& s) { s.polys[0].setType(DT_POLYTYPE_OFFMESH_CONNECTION); })},
      {"a neighbour past the polygons", "neighbour is not a polygon of the tile", edit([&](Sections& s) {
         // Entries are index plus one, so polyCount is the last valid value and polyCount + 1
         // points one past the polygons.
         if (unsigned short* n = edgeWhere(s, false)) *n = static_cast<unsigned short>(s.header->polyCount + 1);
       })},
      {"a portal to a diagonal tile", "faces no neighbour tile", edit([&](Sections& s) {
         // Portals lie on the four straight sides, which have the even numbers 0, 2, 4 and 6. An
         // odd number such as 3 is a diagonal.
         if (unsigned short* n = edgeWhere(s, true)) *n = DT_EXT_LINK | 3;
       })},
      {"an edge turned into a portal", "link count", edit([&](Sections& s) {
         // Side 0 is a real side, so the entry looks right by itself. Detour reserves one link per
         // edge and two more per portal, so the tile now needs two links more than its header
         // counts.
         if (unsigned short* n = edgeWhere(s, false)) *n = DT_EXT_LINK | 0;
       })},
      {"no room for links", "not what its counts lay out", edit([](Sections& s) { s.header->maxLinkCount = 0; })},
      {"a detail mesh past its triangles", "detail mesh outside its arrays",
       edit([](Sections& s) { s.details[0].triBase = 1u << 30; })},
      {"a detail triangle corner past its mesh", "detail triangle corner",
       edit([](Sections& s) { s.detailTris[0] = 250; })},
      {"a tree leaf past the polygons", "bounding-volume node",
       edit([](Sections& s) { s.bvTree[s.header->bvNodeCount - 1].i = s.header->polyCount; })},
      {"a tree escape past its end", "bounding-volume node",
       edit([](Sections& s) { s.bvTree[0].i = -(s.header->bvNodeCount + 1); })},
      {"a vertex that is not a number", "not a finite point",
       edit([](Sections& s) { s.verts[4] = std::numeric_limits<float>::quiet_NaN(); })},
      {"an off-mesh link counted that is not there", "not what its counts lay out",
       edit([](Sections& s) { s.header->offMeshConCount = 1; })},
  };
  const std::string file = NavMeshCache::FileFor(key).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The forgery works on a copy, so each case starts from intact tiles.
    Tiles forged = genuine;
    c.forge(forged);
    const auto same = [](const NavMeshCache::Tile& a, const NavMeshCache::Tile& b) {
      return a.x == b.x && a.y == b.y && a.data == b.data;
    };
    ASSERT_FALSE(std::equal(forged.begin(), forged.end(), genuine.begin(), genuine.end(), same))
        << "the forgery found nothing to change";
    // Store writes the forged tiles as a proper file under the right key. Only the check of the
    // tiles themselves can refuse it.
    NavMeshCache::Store(key, forged);
    warnings.clear();
    NavMeshData mesh;
    ASSERT_TRUE(mesh.Build(g, Settings()));
    EXPECT_FALSE(mesh.lastBuildFromCache());
    EXPECT_EQ(PathCorners(mesh), expected);
    // One message per refused file: the first misfit found is named, and the file is not reported
    // again by the build that follows.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("does not fit"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
    // The rebuilt tiles replaced the forged ones.
    NavMeshData again;
    ASSERT_TRUE(again.Build(g, Settings()));
    EXPECT_TRUE(again.lastBuildFromCache());
  }
}

TEST_F(NavMeshCacheTest, AFolderThatCannotBeWrittenOnlyWarnsOnce) {
  fs::create_directories(folder.parent_path());
  // A regular file at the folder's name blocks writing for root too, which removing permissions
  // would not do.
  std::ofstream(folder) << "a file where the folder should be";
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Warning) warnings.push_back(m);
  });
  for (int i = 0; i < 2; ++i) {
    NavMeshData mesh;
    ASSERT_TRUE(mesh.Build(WalledFloor(), Settings()));
    EXPECT_FALSE(mesh.lastBuildFromCache());
    EXPECT_EQ(PathCorners(mesh), Uncached(WalledFloor()));
  }
  // Two builds failed to store their tiles, yet at most one message may come of it, so a level
  // that rebuilds often does not fill the log.
  EXPECT_LE(warnings.size(), 1u);
  fs::remove(folder);
}

TEST_F(NavMeshCacheTest, KeepsTheRecentlyUsedFilesOnly) {
  const NavMeshGeometry g = WalledFloor();
  NavMeshData kept;
  ASSERT_TRUE(kept.Build(g, Settings()));
  // The loop stores kMaxFiles + 3 other meshes beside the first, so at least four files have to
  // go.
  for (int i = 0; i < NavMeshCache::kMaxFiles + 3; ++i) {
    NavMeshData touch;
    ASSERT_TRUE(touch.Build(g, Settings()));  // in use: stays among the newest
    NavMeshData other;
    // The wall end moves by half a unit each round (-8, -7.5, -7 and so on), so each round has its
    // own key and adds a file.
    ASSERT_TRUE(other.Build(WalledFloor(-8.0f + 0.5f * static_cast<float>(i)), Settings()));
  }
  EXPECT_EQ(Files(), NavMeshCache::kMaxFiles);
  NavMeshData again;
  ASSERT_TRUE(again.Build(g, Settings()));
  // The first mesh is the oldest by creation. It is still here only because loading it counts as
  // use.
  EXPECT_TRUE(again.lastBuildFromCache());
}

}  // namespace

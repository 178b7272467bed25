#include "platform/navigation/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshDebugDraw.h"
#include "platform/navigation/internal/NavLog.h"
#include "platform/navigation/internal/NavMeshTileBuilder.h"

namespace platform {

// Detour too reads and writes points through the address of x, so the three floats must lie side
// by side.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertex arrays are handed to Recast as float triples");

namespace {

// These limits shorten a result rather than fail it: a route that exceeds them comes back from
// CalculatePath as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxSearchNodes = 4096;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Detour allocates these objects with its own allocator, so they have to go back through its free
// functions.
struct DetourMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DetourQueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Ignores height, and boxes that merely touch count as overlapping.
bool Overlaps2D(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.z <= b.max.z && a.max.z >= b.min.z;
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Distance from p to the box (0 inside).
float DistanceToBox(const Vec3& p, const Aabb& b) {
  // On each axis at most one of the two differences is positive. A point 3 m outside in x and 4 m
  // outside in z gives (3, 0, 4), so 5 m.
  Vec3 d = glm::max(glm::max(b.min - p, p - b.max), Vec3(0.0f));
  return glm::length(d);
}

// The triangle's corners, unless an index is out of range or a corner is not finite (bad
// content is left out rather than poisoning the grid).
bool TriangleAt(const NavMeshGeometry& g, size_t t, const Vec3*& a, const Vec3*& b, const Vec3*& c) {
  // The caller keeps t below indices.size() / 3, which also leaves out one or two stray indices at
  // the end.
  const uint32_t* idx = &g.indices[t * 3];
  const size_t n = g.vertices.size();
  if (idx[0] >= n || idx[1] >= n || idx[2] >= n) return false;
  a = &g.vertices[idx[0]];
  b = &g.vertices[idx[1]];
  c = &g.vertices[idx[2]];
  return IsFinite(*a) && IsFinite(*b) && IsFinite(*c);
}

Aabb GeometryBounds(const NavMeshGeometry& g) {
  // Starts inside out, so when nothing usable is found min stays above max. Init and UpdateTiles
  // test for exactly that.
  Aabb b{Vec3(kInf), Vec3(-kInf)};
  const Vec3 *p0, *p1, *p2;
  for (size_t t = 0; t < g.indices.size() / 3; ++t) {
    if (!TriangleAt(g, t, p0, p1, p2)) continue;
    b.min = glm::min(glm::min(b.min, *p0), glm::min(*p1, *p2));
    b.max = glm::max(glm::max(b.max, *p0), glm::max(*p1, *p2));
  }
  // Link ends widen the box as well, so that the grid has a tile for them.
  for (const NavMeshLinkData& l : g.links) {
    if (!IsFinite(l.start) || !IsFinite(l.end)) continue;
    b.min = glm::min(b.min, glm::min(l.start, l.end));
    b.max = glm::max(b.max, glm::max(l.start, l.end));
  }
  return b;
}

}  // namespace

struct NavMeshDataImpl {
  NavMeshBuildSettings settings;
  std::unique_ptr<NavMeshTileBuilder> builder;
  std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
  dtQueryFilter filter;
  Aabb bounds{};
  // Low corner of the grid, one tile outside the geometry; tile indices count from here.
  Vec3 origin{0.0f};
  float tileWorld = 1.0f;
  float border = 0.0f;
  int gridWidth = 0, gridHeight = 0;
  // Follows from the number of tiles, since both share the bits of a polygon ref. AddTile and
  // FitsGrid reject tiles above it.
  int maxPolysPerTile = 0;
  int lastRebuilt = 0;
  bool lastFromCache = false;

  // Build scratch.
  std::vector<int> tileSlot;  // grid cell -> index into tileTriangles, or -1
  // Three vertex indices per triangle, into the geometry's full vertex array. The outer vector may
  // hold more entries than the current build has slots.
  std::vector<std::vector<int>> tileTriangles;
  // Points into the geometry passed to BuildTiles, so the entries mean nothing after that call.
  std::vector<std::vector<const NavMeshLinkData*>> tileLinks;
  std::vector<char> tileHasInner;  // slot -> some triangle reaches inside the tile itself
  std::vector<int> slotTiles;      // slot -> grid cell

  // Query scratch (mutable: the queries are logically const).
  mutable dtPolyRef pathPolys[kMaxPathPolys];
  mutable float corners[kMaxCorners * 3];
  mutable unsigned char cornerFlags[kMaxCorners];
  // Recent sample results: a bot samples its two ends, then asks the path between exactly
  // those points, so the path need not search their polygons again.
  struct Sampled {
    Vec3 position;
    dtPolyRef ref = 0;
  };
  static constexpr int kSampleCache = 32;
  mutable Sampled sampled[kSampleCache];
  mutable int nextSampled = 0;

  // Must run whenever tiles are replaced, or a path could start from a ref that no longer exists.
  // A zero ref marks an entry as free.
  void ForgetSamples() const {
    for (Sampled& s : sampled) s.ref = 0;
  }
  // A ring: the 33rd sample overwrites the first.
  void RememberSample(const Vec3& p, dtPolyRef ref) const {
    sampled[nextSampled] = Sampled{p, ref};
    nextSampled = (nextSampled + 1) % kSampleCache;
  }
  // Compares floats exactly, so it matches only a point passed on unchanged from SamplePosition.
  // Any other point returns 0 and costs a search.
  dtPolyRef SampledRef(const Vec3& p) const {
    for (const Sampled& s : sampled)
      if (s.ref != 0 && s.position == p) return s.ref;
    return 0;
  }
  // Returns 0 when no polygon is near; callers test the ref before they use onMesh. A remembered
  // point already lies on the mesh and is taken as it is.
  dtPolyRef FindPoly(const Vec3& p, Vec3& onMesh) const {
    if (dtPolyRef ref = SampledRef(p)) {
      onMesh = p;
      return ref;
    }
    const Vec3 ext = SearchExtents();
    dtPolyRef ref = 0;
    query->findNearestPoly(&p.x, &ext.x, &filter, &ref, &onMesh.x);
    return ref;
  }

  bool built() const { return mesh && query; }

  // Clamped so that far or non-finite input cannot overflow the cast (NaN gives -1).
  int TileOf(float v, float o) const {
    // Everything below the grid becomes -1 and everything far above it 1000000, so callers must
    // clamp or reject the result. With 6 m tiles and an origin at 10, v = 23 gives 13 / 6 = 2.17,
    // so tile 2.
    const float t = std::floor((v - o) / tileWorld);
    if (!(t > -1.0f)) return -1;
    return t > 1e6f ? 1000000 : static_cast<int>(t);
  }
  int TileOfX(float x) const { return TileOf(x, origin.x); }
  int TileOfZ(float z) const { return TileOf(z, origin.z); }

  // The sides come from the grid, the heights from the bounds of the whole geometry.
  Aabb TileBounds(int tx, int ty) const {
    Aabb b;
    b.min = Vec3(origin.x + tx * tileWorld, bounds.min.y, origin.z + ty * tileWorld);
    b.max = Vec3(b.min.x + tileWorld, bounds.max.y, b.min.z + tileWorld);
    return b;
  }

  bool Init(const NavMeshGeometry& g, const NavMeshBuildSettings& s);
  void MarkTiles(const Aabb& changed, std::vector<int>& cells) const;
  /// Hands the triangles and links to the slots of `cells` (in order, each once).
  void PrepareSlots(const NavMeshGeometry& g, const std::vector<int>& cells);
  int BuildTiles(const NavMeshGeometry& g, const std::vector<int>& cells);
  /// Detour data of the slot's tile (dtFree it), or nullptr when it holds nothing walkable.
  unsigned char* BuildTileData(const NavMeshGeometry& g, size_t slot, int& size);
  /// Puts built data in the mesh (which takes it over); false when it does not fit.
  bool AddTileData(unsigned char* data, int size);
  /// True when the geometry reaches outside the grid (UpdateTiles then builds everything).
  bool OutgrowsGrid(const NavMeshGeometry& g) const;
  void GrowBounds(const NavMeshGeometry& g);
  void WarnUnconnectedLinks() const;
  /// Builds and adds one tile; false when it holds nothing.
  bool AddTile(const NavMeshGeometry& g, size_t slot, int tx, int ty);
  /// Adds the stored tiles of a build of this grid; false (and a warning naming `file`) when
  /// one of them does not fit it, and then the mesh is half filled: Init it again.
  bool AddStoredTiles(const std::vector<NavMeshCache::Tile>& tiles, const std::filesystem::path& file);
  const char* TileFault(const NavMeshCache::Tile& t) const;
  std::vector<NavMeshCache::Tile> TilesToStore() const;
  Vec3 SearchExtents() const {
    float h = std::max(1.0f, 2.0f * settings.agentRadius);
    return Vec3(h, settings.agentHeight, h);
  }
};

// Leaves an empty mesh with a grid that fits the geometry, or no mesh at all when it returns
// false. Build also calls it a second time to discard a half-filled mesh.
bool NavMeshDataImpl::Init(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
  ForgetSamples();
  mesh.reset();
  query.reset();
  // UpdateTiles passes this same member in through Build, so s may be settings itself. It is
  // stored before anything can fail, which lets a later update try again with it.
  settings = s;
  gridWidth = gridHeight = 0;
  builder = std::make_unique<NavMeshTileBuilder>(s);
  if (!builder->valid()) {
    navlog::Error("navigation build: unusable settings (sizes must be positive, tile size 8..1024 voxels)");
    return false;
  }
  bounds = GeometryBounds(g);
  if (!(bounds.min.x <= bounds.max.x)) return false;  // no triangles
  tileWorld = builder->tileWorldSize();
  border = builder->borderWorldSize();
  // A spare ring of tiles lets geometry grow a little (a platform scaled up) without a new
  // grid; empty tiles cost nothing.
  origin = bounds.min - Vec3(tileWorld, 0.0f, tileWorld);
  // Geometry 20 m wide on 6 m tiles ends 26 m from the origin: 4.33 rounds up to 5, and the spare
  // tile makes 6. Doubles hold the product for the limit check before anything is cast to int.
  const double across = std::ceil(double(bounds.max.x - origin.x) / tileWorld) + 1.0;
  const double along = std::ceil(double(bounds.max.z - origin.z) / tileWorld) + 1.0;
  // 32-bit polygon refs: salt needs at least 10 bits, so tiles and polygons share 22.
  constexpr int kMaxTileBits = 14;
  if (across * along > double(1 << kMaxTileBits)) {
    navlog::Error("navigation build: the area needs too many tiles; use larger tiles");
    return false;
  }
  gridWidth = static_cast<int>(across);
  gridHeight = static_cast<int>(along);
  const unsigned tiles = static_cast<unsigned>(gridWidth * gridHeight);
  // Tile numbers take whole bits, so the count is rounded up to a power of two. A grid of 6 by 6
  // has 36 tiles, which becomes 64, or 6 bits, leaving 16 bits or 65536 polygons per tile. At the
  // limit of 14 bits just 256 polygons remain.
  const int tileBits = std::max(1, static_cast<int>(std::bit_width(std::bit_ceil(tiles))) - 1);
  dtNavMeshParams params{};
  dtVcopy(params.orig, &origin.x);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = maxPolysPerTile = 1 << (22 - tileBits);
  mesh.reset(dtAllocNavMesh());
  query.reset(dtAllocNavMeshQuery());
  if (!mesh || !query || dtStatusFailed(mesh->init(&params)) ||
      dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
    mesh.reset();
    query.reset();
    return false;
  }
  // Accepts polygons with at least one flag set; a polygon whose flags are zero stays invisible to
  // the queries.
  filter.setIncludeFlags(0xffff);
  filter.setExcludeFlags(0);
  return true;
}

void NavMeshDataImpl::MarkTiles(const Aabb& changed, std::vector<int>& cells) const {
  // A tile reads the geometry within its border, so a change that near it re-does it.
  const int x0 = std::max(0, TileOfX(changed.min.x - border));
  // A box wholly beside the grid gives a first index above the last, so the loops add nothing.
  const int x1 = std::min(gridWidth - 1, TileOfX(changed.max.x + border));
  const int z0 = std::max(0, TileOfZ(changed.min.z - border));
  const int z1 = std::min(gridHeight - 1, TileOfZ(changed.max.z + border));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      // The floor above can land exactly on the next tile's edge; check the real overlap.
      Aabb t = TileBounds(x, z);
      t.min -= Vec3(border, 0, border);
      t.max += Vec3(border, 0, border);
      // Appends without looking for duplicates. Boxes close together may list a cell twice, and
      // BuildTiles takes care of that.
      if (Overlaps2D(t, changed)) cells.push_back(z * gridWidth + x);
    }
}

int NavMeshDataImpl::BuildTiles(const NavMeshGeometry& g, const std::vector<int>& cells) {
  ForgetSamples();  // polygon refs of rebuilt tiles change
  PrepareSlots(g, cells);
  int rebuilt = 0;
  for (size_t slot = 0; slot < slotTiles.size(); ++slot) {
    const int cell = slotTiles[slot];
    const int tx = cell % gridWidth, ty = cell / gridWidth;
    const dtTileRef old = mesh->getTileRefAt(tx, ty, 0);
    if (old) mesh->removeTile(old, nullptr, nullptr);
    // Counted when the mesh changed there: cells with only border geometry stay empty.
    if (AddTile(g, slot, tx, ty) || old) ++rebuilt;
  }
  return rebuilt;
}

void NavMeshDataImpl::PrepareSlots(const NavMeshGeometry& g, const std::vector<int>& cells) {
  tileSlot.assign(static_cast<size_t>(gridWidth) * gridHeight, -1);
  slotTiles.clear();
  for (int cell : cells)
    if (tileSlot[cell] < 0) {
      tileSlot[cell] = static_cast<int>(slotTiles.size());
      slotTiles.push_back(cell);
    }
  const size_t slots = slotTiles.size();
  if (tileTriangles.size() < slots) tileTriangles.resize(slots);
  if (tileLinks.size() < slots) tileLinks.resize(slots);
  tileHasInner.assign(slots, 0);
  for (size_t i = 0; i < slots; ++i) {
    tileTriangles[i].clear();
    tileLinks[i].clear();
  }

  // Hand each triangle to the tiles whose bordered area it overlaps.
  const size_t triCount = g.indices.size() / 3;
  for (size_t t = 0; t < triCount; ++t) {
    const Vec3 *pa, *pb, *pc;
    if (!TriangleAt(g, t, pa, pb, pc)) continue;
    const uint32_t* idx = &g.indices[t * 3];
    const Vec3 &a = *pa, &b = *pb, &c = *pc;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minZ = std::min({a.z, b.z, c.z}), maxZ = std::max({a.z, b.z, c.z});
    const int x0 = std::max(0, TileOfX(minX - border)), x1 = std::min(gridWidth - 1, TileOfX(maxX + border));
    const int z0 = std::max(0, TileOfZ(minZ - border)), z1 = std::min(gridHeight - 1, TileOfZ(maxZ + border));
    // A little slack, so that rounding in the voxeliser cannot put a triangle counted as
    // outside into the tile's first voxel row.
    const float slack = 0.01f * settings.voxelSize;
    const int ix0 = TileOfX(minX - slack), ix1 = TileOfX(maxX + slack);
    const int iz0 = TileOfZ(minZ - slack), iz1 = TileOfZ(maxZ + slack);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const int slot = tileSlot[z * gridWidth + x];
        if (slot < 0) continue;
        for (int k = 0; k < 3; ++k) tileTriangles[slot].push_back(static_cast<int>(idx[k]));
        if (x >= ix0 && x <= ix1 && z >= iz0 && z <= iz1) tileHasInner[slot] = 1;
      }
  }
  for (const NavMeshLinkData& l : g.links) {
    if (!IsFinite(l.start) || !IsFinite(l.end)) continue;
    const int x = TileOfX(l.start.x), z = TileOfZ(l.start.z);
    if (x < 0 || z < 0 || x >= gridWidth || z >= gridHeight) continue;
    if (std::abs(TileOfX(l.end.x) - x) > 1 || std::abs(TileOfZ(l.end.z) - z) > 1) {
      navlog::Warning("navigation build: an off-mesh link spans more than one tile and is left out");
      continue;
    }
    const int slot = tileSlot[z * gridWidth + x];
    if (slot >= 0) tileLinks[slot].push_back(&l);
  }
}

// A link whose end is not within its radius (and the climb height) of the mesh is silently
// unusable in Detour; say so, since it is content that needs fixing.
void NavMeshDataImpl::WarnUnconnectedLinks() const {
  const dtNavMesh* m = mesh.get();
  // Runs over Detour's tile slots, not grid cells; an unused slot has no header. This must wait
  // until the tiles are in, since a far end is joined when the neighbouring tile is present.
  for (int t = 0; t < m->getMaxTiles(); ++t) {
    const dtMeshTile* tile = m->getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
      const dtOffMeshConnection& con = tile->offMeshCons[i];
      bool start = false, end = false;
      // A link is stored as a polygon of its own. Its connections to the mesh carry edge 0 at the
      // start and edge 1 at the end, so a missing value tells which end hangs loose. If both do,
      // the message names the start.
      for (unsigned k = tile->polys[con.poly].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        start |= tile->links[k].edge == 0;
        end |= tile->links[k].edge == 1;
      }
      if (start && end) continue;
      char text[160];
      std::snprintf(text, sizeof text,
                    "navigation build: the off-mesh link from (%.2f, %.2f, %.2f) does not reach the mesh at its %s",
                    con.pos[0], con.pos[1], con.pos[2], start ? "end" : "start");
      navlog::Warning(text);
    }
  }
}

bool NavMeshDataImpl::AddTile(const NavMeshGeometry& g, size_t slot, int, int) {
  int size = 0;
  unsigned char* data = BuildTileData(g, slot, size);
  return data && AddTileData(data, size);
}

unsigned char* NavMeshDataImpl::BuildTileData(const NavMeshGeometry& g, size_t slot, int& size) {
  const std::vector<int>& tris = tileTriangles[slot];
  // Triangles only in the border cannot make polygons inside the tile: skip the voxelising.
  if (!tileHasInner[slot]) return nullptr;
  const int tx = slotTiles[slot] % gridWidth, ty = slotTiles[slot] / gridWidth;
  NavMeshTileInput in;
  in.tileX = tx;
  in.tileY = ty;
  float minY = kInf, maxY = -kInf;
  for (int i : tris) {
    minY = std::min(minY, g.vertices[i].y);
    maxY = std::max(maxY, g.vertices[i].y);
  }
  const Aabb tb = TileBounds(tx, ty);
  in.bmin[0] = tb.min.x;
  in.bmin[1] = minY - settings.voxelHeight;
  in.bmin[2] = tb.min.z;
  in.bmax[0] = tb.max.x;
  in.bmax[1] = maxY + settings.agentHeight;
  in.bmax[2] = tb.max.z;
  in.vertices = &g.vertices[0].x;
  in.vertexCount = static_cast<int>(g.vertices.size());
  in.triangles = tris.data();
  in.triangleCount = static_cast<int>(tris.size() / 3);
  in.links = tileLinks[slot].data();
  in.linkCount = static_cast<int>(tileLinks[slot].size());
  size = 0;
  return builder->Build(in, size);
}

bool NavMeshDataImpl::AddTileData(unsigned char* data, int size) {
  // Polygon refs hold only maxPolysPerTile polygons per tile; more would alias other tiles.
  if (reinterpret_cast<const dtMeshHeader*>(data)->polyCount > maxPolysPerTile) {
    dtFree(data);
    navlog::Error("navigation build: a tile has too many polygons; use smaller tiles");
    return false;
  }
  if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    navlog::Error("navigation build: a tile could not be added");
    return false;
  }
  return true;
}

namespace {

// One record of a tile's data block, copied out (the block's bytes carry no alignment).
template <typename T>
T Record(const std::vector<unsigned char>& data, size_t offset, size_t index) {
  T value;
  std::memcpy(&value, data.data() + offset + index * sizeof(T), sizeof(T));
  return value;
}

bool FiniteFloats(const std::vector<unsigned char>& data, size_t offset, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(Record<float>(data, offset, i))) return false;
  return true;
}

}  // namespace

// A stored block must be what Detour's own builder makes for this grid: Detour trusts every
// index and count in it (addTile follows them without a check), so one forged polygon would
// read or write outside the block. Says what does not fit, or nullptr.
const char* NavMeshDataImpl::TileFault(const NavMeshCache::Tile& t) const {
  const std::vector<unsigned char>& data = t.data;
  if (data.size() < sizeof(dtMeshHeader)) return "shorter than a tile header";
  dtMeshHeader h;
  std::memcpy(&h, data.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not a tile of this version";
  if (h.x != t.x || h.y != t.y || h.layer != 0) return "its header names another cell";
  if (t.x < 0 || t.y < 0 || t.x >= gridWidth || t.y >= gridHeight) return "its cell is outside the grid";
  if (h.polyCount > maxPolysPerTile) return "too many polygons";
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > (1 << 20)) return "a count out of range";

  // The sections in Detour's order, each aligned to 4 bytes.
  size_t at = 0;
  const auto section = [&at](size_t bytes) {
    const size_t start = at;
    at += dtAlign4(static_cast<int>(bytes));
    return start;
  };
  section(sizeof(dtMeshHeader));
  const size_t verts = section(sizeof(float) * 3 * h.vertCount);
  const size_t polys = section(sizeof(dtPoly) * h.polyCount);
  section(sizeof(dtLink) * h.maxLinkCount);
  const size_t details = section(sizeof(dtPolyDetail) * h.detailMeshCount);
  const size_t detailVerts = section(sizeof(float) * 3 * h.detailVertCount);
  const size_t detailTris = section(4 * h.detailTriCount);
  const size_t bvNodes = section(sizeof(dtBVNode) * h.bvNodeCount);
  const size_t offMesh = section(sizeof(dtOffMeshConnection) * h.offMeshConCount);
  if (at != data.size()) return "its size is not what its counts lay out";

  for (float f : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor})
    if (!std::isfinite(f) || f < 0.0f) return "a header value is not a size";
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(h.bmin[i]) || !std::isfinite(h.bmax[i]) || h.bmin[i] > h.bmax[i])
      return "its bounds are not a box";
  if (!FiniteFloats(data, verts, 3 * static_cast<size_t>(h.vertCount)) ||
      !FiniteFloats(data, detailVerts, 3 * static_cast<size_t>(h.detailVertCount)))
    return "a vertex is not a finite point";

  // Ground polygons first, each with a detail mesh; then one polygon per off-mesh link.
  const int ground = h.detailMeshCount;
  if (h.polyCount == 0 || h.offMeshBase != ground || h.polyCount != ground + h.offMeshConCount)
    return "its polygon counts disagree";
  // The least room the builder gives: an edge, two per portal, two per link. A tile a neighbour's
  // link lands in gets more, for that link's end.
  long long links = 2ll * h.offMeshConCount;
  for (int i = 0; i < h.polyCount; ++i) {
    const auto p = Record<dtPoly>(data, polys, static_cast<size_t>(i));
    const bool isGround = i < ground;
    if (p.getType() != (isGround ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION))
      return "a polygon of the wrong kind";
    if (isGround ? (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) : p.vertCount != 2)
      return "a polygon with a wrong number of corners";
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return "a polygon corner past the vertices";
      if (!isGround) continue;
      const unsigned short n = p.neis[j];
      ++links;
      if (n & DT_EXT_LINK) {
        // A portal to one of the four tiles beside this one.
        const unsigned short side = n & ~DT_EXT_LINK;
        if (side != 0 && side != 2 && side != 4 && side != 6) return "a polygon edge faces no neighbour tile";
        links += 2;
      } else if (n > ground) {
        return "a polygon's neighbour is not a polygon of the tile";
      }
    }
  }
  if (h.maxLinkCount < links) return "its link count is less than its edges need";

  for (int i = 0; i < ground; ++i) {
    const auto d = Record<dtPolyDetail>(data, details, static_cast<size_t>(i));
    const auto p = Record<dtPoly>(data, polys, static_cast<size_t>(i));
    if (d.triCount == 0 || size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount) ||
        size_t(d.triBase) + d.triCount > size_t(h.detailTriCount))
      return "a detail mesh outside its arrays";
    for (int k = 0; k < d.triCount; ++k)
      for (int c = 0; c < 3; ++c)
        if (data[detailTris + 4 * (size_t(d.triBase) + k) + c] >= p.vertCount + d.vertCount)
          return "a detail triangle corner past its mesh";
  }

  // Leaves name ground polygons; an inner node skips forward over its subtree, never past the end.
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int n = Record<dtBVNode>(data, bvNodes, static_cast<size_t>(i)).i;
    if (n >= 0 ? n >= ground : static_cast<long long>(i) - n > h.bvNodeCount)
      return "a bounding-volume node out of range";
  }

  for (int i = 0; i < h.offMeshConCount; ++i) {
    const auto c = Record<dtOffMeshConnection>(data, offMesh, static_cast<size_t>(i));
    if (c.poly != ground + i) return "an off-mesh link names another polygon";
    if (c.side != 0xff && c.side > 7) return "an off-mesh link ends on no side";
    bool finite = std::isfinite(c.rad) && c.rad >= 0.0f;
    for (float f : c.pos) finite = finite && std::isfinite(f);
    if (!finite) return "an off-mesh link's ends are not finite";
  }
  return nullptr;
}

bool NavMeshDataImpl::AddStoredTiles(const std::vector<NavMeshCache::Tile>& tiles, const std::filesystem::path& file) {
  std::vector<char> cells(static_cast<size_t>(gridWidth) * gridHeight, 0);
  for (const NavMeshCache::Tile& t : tiles) {
    const char* fault = TileFault(t);
    if (!fault && cells[static_cast<size_t>(t.y) * gridWidth + t.x]++) fault = "a second tile for one cell";
    if (fault) {
      char where[96];
      std::snprintf(where, sizeof where, " holds a tile (%d, %d) that does not fit: ", t.x, t.y);
      navlog::Warning("navigation cache: " + file.string() + where + fault + "; building instead");
      return false;
    }
  }
  for (const NavMeshCache::Tile& t : tiles) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, t.data.data(), t.data.size());
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return false;
    }
  }
  return true;
}

// Copies the tiles' bytes, so the result stays valid when the mesh changes. Cells without a tile
// are not listed.
std::vector<NavMeshCache::Tile> NavMeshDataImpl::TilesToStore() const {
  std::vector<NavMeshCache::Tile> out;
  const dtNavMesh* m = mesh.get();
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* tile = m->getTile(i);
    if (!tile || !tile->header) continue;
    out.push_back(
        {tile->header->x, tile->header->y, std::vector<unsigned char>(tile->data, tile->data + tile->dataSize)});
  }
  return out;
}

bool NavMeshDataImpl::OutgrowsGrid(const NavMeshGeometry& g) const {
  const Aabb gb = GeometryBounds(g);
  const Aabb grid{origin, origin + Vec3(gridWidth * tileWorld, 0.0f, gridHeight * tileWorld)};
  return gb.min.x <= gb.max.x &&
         (gb.min.x < grid.min.x || gb.min.z < grid.min.z || gb.max.x > grid.max.x || gb.max.z > grid.max.z);
}

void NavMeshDataImpl::GrowBounds(const NavMeshGeometry& g) {
  const Aabb gb = GeometryBounds(g);
  if (!(gb.min.x <= gb.max.x)) return;
  bounds.min = glm::min(bounds.min, gb.min);
  bounds.max = glm::max(bounds.max, gb.max);
}

/// A build in steps: a full one fills a mesh of its own that replaces the current one; an
/// update builds tile data that replaces the current mesh's tiles in those cells.
struct NavMeshSpreadBuild {
  NavMeshGeometry geometry;
  NavMeshBuildSettings settings;
  std::unique_ptr<NavMeshDataImpl> fresh;  // a full build's mesh
  bool usable = true;                      // false: the full build found nothing to build
  bool fromCache = false;
  uint64_t cacheKey = 0;
  size_t nextSlot = 0;
  int tilesPerStep = 1;
  int built = 0;
  struct Tile {
    int cell;
    unsigned char* data;  // nullptr: the cell is left empty
    int size;
  };
  std::vector<Tile> tiles;  // an update's, in slot order

  ~NavMeshSpreadBuild() {
    for (Tile& t : tiles) dtFree(t.data);
  }
};

namespace {
// Tiles a step: one for a course's few hundred, more for a field so large that one a frame
// would not be done in the seconds before a race.
int StepsFor(const NavMeshDataImpl& d) {
  constexpr int kSteps = 150;
  int work = 0;
  for (const char inner : d.tileHasInner) work += inner != 0;
  return std::max(1, (work + kSteps - 1) / kSteps);
}
}  // namespace

// Created at once, so that a query before the first build finds an unbuilt mesh and returns an
// empty result.
NavMeshData::NavMeshData() : m_Impl(std::make_unique<NavMeshDataImpl>()) {}
// Defined here because destroying NavMeshDataImpl needs its complete type.
NavMeshData::~NavMeshData() = default;

void NavMeshData::BeginSpreadBuild(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  FinishSpread();
  auto s = std::make_unique<NavMeshSpreadBuild>();
  s->geometry = geometry;
  s->settings = settings;
  s->fresh = std::make_unique<NavMeshDataImpl>();
  NavMeshDataImpl& d = *s->fresh;
  s->usable = d.Init(s->geometry, settings);
  if (s->usable) {
    const bool cached = NavMeshCache::Enabled();
    s->cacheKey = cached ? NavMeshCache::Key(s->geometry, settings) : 0;
    std::vector<NavMeshCache::Tile> stored;
    if (cached && NavMeshCache::Load(s->cacheKey, stored) && !stored.empty()) {
      s->fromCache = d.AddStoredTiles(stored, NavMeshCache::FileFor(s->cacheKey));
      if (!s->fromCache) d.Init(s->geometry, settings);
    }
    if (s->fromCache) {
      s->built = static_cast<int>(stored.size());
    } else {
      std::vector<int> cells(static_cast<size_t>(d.gridWidth) * d.gridHeight);
      for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
      d.PrepareSlots(s->geometry, cells);
      s->tilesPerStep = StepsFor(d);
    }
  }
  m_Spread = std::move(s);
}

void NavMeshData::BeginSpreadUpdate(const NavMeshGeometry& geometry, std::span<const Aabb> changed) {
  FinishSpread();
  NavMeshDataImpl& d = *m_Impl;
  // Without a mesh, or beyond its grid, the update is a full build.
  if (!d.built() || d.OutgrowsGrid(geometry)) {
    BeginSpreadBuild(geometry, d.settings);
    return;
  }
  auto s = std::make_unique<NavMeshSpreadBuild>();
  s->geometry = geometry;
  s->settings = d.settings;
  std::vector<int> cells;
  for (const Aabb& b : changed) d.MarkTiles(b, cells);
  d.PrepareSlots(s->geometry, cells);
  s->tilesPerStep = StepsFor(d);
  m_Spread = std::move(s);
}

bool NavMeshData::ContinueSpread() {
  NavMeshSpreadBuild* s = m_Spread.get();
  if (!s) return true;
  if (s->usable && !s->fromCache) {
    NavMeshDataImpl& d = s->fresh ? *s->fresh : *m_Impl;
    // Cells without geometry of their own cost nothing: go on to ones that hold some.
    int work = 0;
    while (s->nextSlot < d.slotTiles.size()) {
      const size_t slot = s->nextSlot++;
      const bool voxelised = d.tileHasInner[slot] != 0;
      if (s->fresh) {
        if (d.AddTile(s->geometry, slot, 0, 0)) ++s->built;
      } else {
        int size = 0;
        unsigned char* data = d.BuildTileData(s->geometry, slot, size);
        s->tiles.push_back({d.slotTiles[slot], data, size});
      }
      if (voxelised && ++work == s->tilesPerStep) return false;
    }
    if (work > 0) return false;  // the last tiles' step; the next puts them in place
  }
  // Every tile is built: in place, in one go.
  std::unique_ptr<NavMeshSpreadBuild> done = std::move(m_Spread);
  if (done->fresh) {
    m_Impl = std::move(done->fresh);
    NavMeshDataImpl& d = *m_Impl;
    d.lastRebuilt = done->built;
    d.lastFromCache = done->fromCache;
    if (!done->usable || TileCount() == 0) {
      d.mesh.reset();
      d.query.reset();
      return true;
    }
    if (NavMeshCache::Enabled() && !done->fromCache) NavMeshCache::Store(done->cacheKey, d.TilesToStore());
    d.WarnUnconnectedLinks();
    return true;
  }
  NavMeshDataImpl& d = *m_Impl;
  d.ForgetSamples();
  d.GrowBounds(done->geometry);
  int rebuilt = 0;
  for (NavMeshSpreadBuild::Tile& t : done->tiles) {
    const dtTileRef old = d.mesh->getTileRefAt(t.cell % d.gridWidth, t.cell / d.gridWidth, 0);
    if (old) d.mesh->removeTile(old, nullptr, nullptr);
    unsigned char* data = std::exchange(t.data, nullptr);
    if ((data && d.AddTileData(data, t.size)) || old) ++rebuilt;
  }
  d.lastRebuilt = rebuilt;
  return true;
}

void NavMeshData::FinishSpread() {
  while (!ContinueSpread()) {
  }
}

bool NavMeshData::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  FinishSpread();
  NavMeshDataImpl& d = *m_Impl;
  d.lastRebuilt = 0;
  d.lastFromCache = false;
  if (!d.Init(geometry, settings)) return false;
  const bool cached = NavMeshCache::Enabled();
  const uint64_t key = cached ? NavMeshCache::Key(geometry, settings) : 0;
  std::vector<NavMeshCache::Tile> stored;
  if (cached && NavMeshCache::Load(key, stored) && !stored.empty()) {
    d.lastFromCache = d.AddStoredTiles(stored, NavMeshCache::FileFor(key));
    // A file that does not fit leaves a half-filled mesh: start again and build.
    if (!d.lastFromCache) d.Init(geometry, settings);
  }
  if (d.lastFromCache) {
    d.lastRebuilt = static_cast<int>(stored.size());
  } else {
    std::vector<int> cells(static_cast<size_t>(d.gridWidth) * d.gridHeight);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
    d.lastRebuilt = d.BuildTiles(geometry, cells);
  }
  if (TileCount() == 0) {
    d.mesh.reset();
    d.query.reset();
    return false;
  }
  if (cached && !d.lastFromCache) NavMeshCache::Store(key, d.TilesToStore());
  d.WarnUnconnectedLinks();
  return true;
}

int NavMeshData::UpdateTiles(const NavMeshGeometry& geometry, std::span<const Aabb> changed) {
  FinishSpread();
  NavMeshDataImpl& d = *m_Impl;
  // The grid is fixed by the last full build; geometry beyond it needs a new grid.
  if (!d.built() || d.OutgrowsGrid(geometry)) {
    Build(geometry, d.settings);
    return d.lastRebuilt;
  }
  d.GrowBounds(geometry);
  std::vector<int> cells;
  for (const Aabb& b : changed) d.MarkTiles(b, cells);
  d.lastRebuilt = d.BuildTiles(geometry, cells);
  return d.lastRebuilt;
}

// Marks the same tiles as UpdateTiles would for these boxes and returns one box around all they
// read. Two changes far apart therefore give a box that spans everything between them.
bool NavMeshData::AffectedRegion(std::span<const Aabb> changed, Aabb& out) const {
  const NavMeshDataImpl& d = *m_Impl;
  if (!d.built()) return false;
  std::vector<int> cells;
  for (const Aabb& b : changed) d.MarkTiles(b, cells);
  out = Aabb{Vec3(kInf), Vec3(-kInf)};
  for (int cell : cells) {
    // Splits the cell number into column and row: in a grid 6 wide, cell 15 is column 3, row 2.
    Aabb t = d.TileBounds(cell % d.gridWidth, cell / d.gridWidth);
    out.min = glm::min(out.min, t.min - Vec3(d.border, 0.0f, d.border));
    out.max = glm::max(out.max, t.max + Vec3(d.border, 0.0f, d.border));
  }
  // The heights below are set even in this case, so callers have to go by the return value.
  if (cells.empty()) out = Aabb{};
  // Heights are unbounded: a tile reads everything above and below it.
  out.min.y = -kInf;
  out.max.y = kInf;
  return !cells.empty();
}

bool NavMeshData::IsBuilt() const { return m_Impl->built(); }
const NavMeshBuildSettings& NavMeshData::settings() const { return m_Impl->settings; }
const Aabb& NavMeshData::bounds() const { return m_Impl->bounds; }
int NavMeshData::lastRebuiltTileCount() const { return m_Impl->lastRebuilt; }
bool NavMeshData::lastBuildFromCache() const { return m_Impl->lastFromCache; }

int NavMeshData::TileCount() const {
  const dtNavMesh* mesh = m_Impl->mesh.get();
  if (!mesh) return 0;
  // Looks through all of the mesh's slots, so it takes time in proportion to the capacity, not to
  // the tiles present.
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) ++count;
  }
  return count;
}

int NavMeshData::PolygonCount() const {
  const dtNavMesh* mesh = m_Impl->mesh.get();
  if (!mesh) return 0;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // Off-mesh links are polygons in Detour and are included.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

NavMeshHit NavMeshData::SamplePosition(const Vec3& position, float maxDistance) const {
  const NavMeshDataImpl& d = *m_Impl;
  NavMeshHit hit;
  // Written as a negation so that a NaN distance is refused; infinity is allowed.
  if (!d.built() || !IsFinite(position) || !(maxDistance >= 0.0f)) return hit;
  // Every point of the mesh is within this; it also keeps Detour's box finite.
  const float reach = DistanceToBox(position, d.bounds) + glm::length(d.bounds.size());
  // For a flat area of 30 by 40 m the diagonal is 50 m. From a point 10 m outside, an infinite
  // maxDistance becomes 60.
  const float limit = std::min(maxDistance, reach);
  if (DistanceToBox(position, d.bounds) > limit) return hit;
  // Grow the search box from small: a wide box makes Detour test every polygon inside it.
  float r = std::min(limit, 2.0f);
  // With a limit of 60 and nothing found, r goes 2, 8, 32, 60 and the search ends. Each round
  // either returns or makes r larger, so the loop terminates.
  for (;;) {
    const float ext[3] = {r, r, r};
    dtPolyRef ref = 0;
    Vec3 nearest;
    d.query->findNearestPoly(&position.x, ext, &d.filter, &ref, &nearest.x);
    if (ref != 0) {  // success with a zero ref means nothing in the box
      const float dist = glm::distance(position, nearest);
      // The box reaches further at its corners than r, so a find beyond r may hide a closer one
      // outside the box. If r is 2 and the find is 3 m away, the next round searches with r = 3.
      if (dist <= r || r >= limit) {
        // The last box can also turn up a point beyond maxDistance, which is no hit.
        if (dist <= maxDistance) {
          // Stores the point on the mesh, not the one asked for, since that is what the caller
          // passes on to CalculatePath.
          d.RememberSample(nearest, ref);
          hit.position = nearest;
          hit.distance = dist;
          hit.hit = true;
        }
        return hit;
      }
      r = std::min(limit, dist);  // something closer can only lie within dist
    } else {
      if (r >= limit) return hit;
      r = std::min(limit, r * 4.0f);
    }
  }
}

bool NavMeshData::CalculatePath(const Vec3& start, const Vec3& end, NavMeshPath& path) const {
  const NavMeshDataImpl& d = *m_Impl;
  // Emptied before the checks, so a failed call does not leave the corners of an earlier path.
  path.ClearCorners();
  if (!d.built() || !IsFinite(start) || !IsFinite(end)) return false;
  Vec3 startPos, endPos;
  const dtPolyRef startRef = d.FindPoly(start, startPos);
  const dtPolyRef endRef = startRef ? d.FindPoly(end, endPos) : 0;
  if (startRef == 0 || endRef == 0) return false;
  int polyCount = 0;
  const dtStatus status =
      d.query->findPath(startRef, endRef, &startPos.x, &endPos.x, &d.filter, d.pathPolys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  // The last polygon differs when the end cannot be reached, the search runs out of nodes or the
  // route has more polygons than the buffer holds.
  bool partial = d.pathPolys[polyCount - 1] != endRef;
  if (partial) {
    // Detour ends a partial path at its last polygon; aim at that polygon's closest point.
    Vec3 clamped = endPos;
    d.query->closestPointOnPoly(d.pathPolys[polyCount - 1], &endPos.x, &clamped.x, nullptr);
    endPos = clamped;
  }
  int cornerCount = 0;
  // Pulls the polygon corridor tight into corner points, start and end included. Both ends must
  // lie on the corridor, which is why a partial path had its end moved above.
  const dtStatus straight = d.query->findStraightPath(&startPos.x, &endPos.x, d.pathPolys, polyCount, d.corners,
                                                      d.cornerFlags, nullptr, &cornerCount, kMaxCorners, 0);
  if (dtStatusFailed(straight) || cornerCount == 0) return false;
  for (int i = 0; i < cornerCount; ++i)
    path.AddCorner(Vec3(d.corners[i * 3], d.corners[i * 3 + 1], d.corners[i * 3 + 2]),
                   (d.cornerFlags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0);
  // A full corner buffer cuts the route short even if its polygons reached the end.
  if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
  path.SetStatus(partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete);
  return true;
}

void NavMeshData::DebugDraw(NavMeshDebugDraw& draw) const {
  const dtNavMesh* mesh = m_Impl->mesh.get();
  if (!mesh) return;
  const Vec4 fill(0.0f, 0.75f, 1.0f, 0.35f), edge(0.0f, 0.3f, 0.6f, 1.0f), link(1.0f, 0.8f, 0.0f, 1.0f);
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    auto vert = [&](int i) { return Vec3(tile->verts[i * 3], tile->verts[i * 3 + 1], tile->verts[i * 3 + 2]); };
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Has to come before the detail lookup: a link has just two vertices and no detail mesh.
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
        draw.Line(vert(poly.verts[0]), vert(poly.verts[1]), link);
        continue;
      }
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int j = 0; j < pd.triCount; ++j) {
        // Four bytes per triangle: three corner indices, then flags that are not used here.
        const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
        Vec3 v[3];
        for (int k = 0; k < 3; ++k) {
          // Low indices mean the polygon's own corners, higher ones the extra detail vertices.
          // With 5 corners, index 3 is a corner and index 7 is detail vertex vertBase + 2.
          if (tri[k] < poly.vertCount) {
            v[k] = vert(poly.verts[tri[k]]);
          } else {
            const float* dv = &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
            v[k] = Vec3(dv[0], dv[1], dv[2]);
          }
        }
        draw.Triangle(v[0], v[1], v[2], fill);
      }
      // The modulo closes the outline: in a quad the last edge runs from corner 3 to corner 0.
      for (int j = 0; j < poly.vertCount; ++j)
        draw.Line(vert(poly.verts[j]), vert(poly.verts[(j + 1) % poly.vertCount]), edge);
    }
  }
}

}  // namespace platform

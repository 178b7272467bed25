#pragma once
#include <memory>
#include <span>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/physics/Aabb.h"

namespace platform {

class NavMeshDebugDraw;
struct NavMeshDataImpl;
struct NavMeshSpreadBuild;

/// A tiled navigation mesh built from world-space triangles, and the queries on it. The
/// tiles form a fixed grid laid over the geometry of the last full build, so a change can
/// be re-done for the tiles it touches only. Queries keep their scratch memory: they do not
/// allocate. Main thread only.
class NavMeshData {
 public:
  /// Empty: nothing is found until Build succeeds.
  NavMeshData();
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  /// Builds every tile anew (or, with the NavMeshCache on, loads the tiles a build of the
  /// same input stored). False when the geometry holds nothing walkable or the settings
  /// are unusable; the mesh is then empty.
  bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

  /// Rebuilds the tiles whose build area overlaps one of `changed` from `geometry`, which
  /// must hold at least every triangle inside AffectedRegion(changed). Geometry that reaches
  /// outside the tile grid makes this a full build. Returns the number of tiles rebuilt.
  int UpdateTiles(const NavMeshGeometry& geometry, std::span<const Aabb> changed);

  /// The same as Build or UpdateTiles, spread over calls of ContinueSpread: nothing changes
  /// until every tile is built, then they go in place together, so queries meanwhile answer
  /// from the mesh as it was. The geometry is copied. Any other build first completes it.
  void BeginSpreadBuild(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  void BeginSpreadUpdate(const NavMeshGeometry& geometry, std::span<const Aabb> changed);
  /// Builds the next tile that holds geometry (more than one when there are over 150 such
  /// tiles: spread over 150 steps); once none is left, puts the new tiles in place. True when
  /// nothing is pending any more. Counting tiles, not time, keeps the frame the new mesh
  /// appears in the same from run to run.
  bool ContinueSpread();
  /// Builds what is left now and puts it in place.
  void FinishSpread();
  bool SpreadPending() const { return m_Spread != nullptr; }

  /// The world box whose triangles the tiles touched by `changed` are built from. False when
  /// nothing is built.
  bool AffectedRegion(std::span<const Aabb> changed, Aabb& out) const;

  /// Whether a build succeeded, and the settings it used.
  bool IsBuilt() const;
  const NavMeshBuildSettings& settings() const;
  /// Box around the geometry of the last full build.
  const Aabb& bounds() const;
  /// Tiles holding polygons, and all their polygons.
  int TileCount() const;
  int PolygonCount() const;
  /// Tiles re-done by the last Build (all of them) or UpdateTiles.
  int lastRebuiltTileCount() const;
  /// Whether the last full build loaded its tiles from the NavMeshCache.
  bool lastBuildFromCache() const;

  /// Nearest point of the mesh within maxDistance of position; no hit (infinite position)
  /// when there is none.
  NavMeshHit SamplePosition(const Vec3& position, float maxDistance) const;

  /// Corners of the shortest path, start first, both ends placed on the mesh. When the end
  /// cannot be reached the path stops at the closest reachable point (status Partial).
  /// False with no corners when either end is off the mesh.
  bool CalculatePath(const Vec3& start, const Vec3& end, NavMeshPath& path) const;

  /// Polygons as triangles, their outlines and the off-mesh links as lines.
  void DebugDraw(NavMeshDebugDraw& draw) const;

 private:
  std::unique_ptr<NavMeshDataImpl> m_Impl;
  std::unique_ptr<NavMeshSpreadBuild> m_Spread;
};

}  // namespace platform

/*
 * Turns the triangles and links around one grid tile into a Detour data block. The constructor
 * checks the settings and converts them once to voxel units; each build copies that configuration
 * and sets the tile's box. Triangles are rasterized into a heightfield, filtered, compacted,
 * eroded by the agent radius, split into regions, traced as contours and made into polygons with
 * height detail. Links are added at the end, when everything is packed. A null result means either
 * that nothing walkable was left or that a step failed.
 */
#include "platform/navigation/internal/NavMeshTileBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/navigation/internal/NavLog.h"

namespace platform {

namespace {

constexpr unsigned short kWalkFlag = 1;

// Puts the Recast free function into the pointer type, so each early return in Build releases what
// was allocated up to then.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

void NavMeshTileBuilder::Context::doLog(const rcLogCategory category, const char* message, const int length) {
  if (category == RC_LOG_PROGRESS) return;
  // The length is clamped because a negative value cast to size_t would become a huge string size.
  std::string text = "navigation build: " + std::string(message, static_cast<size_t>(std::max(length, 0)));
  if (category == RC_LOG_ERROR)
    navlog::Error(text);
  else
    navlog::Warning(text);
}

NavMeshTileBuilder::NavMeshTileBuilder(const NavMeshBuildSettings& s) : m_Settings(s) {
  // Comparisons with NaN are false, so a NaN in one of these fields makes the settings invalid as
  // well.
  m_Valid = s.voxelSize > 0.0f && s.voxelHeight > 0.0f && s.agentHeight > 0.0f && s.agentRadius >= 0.0f &&
            s.agentClimb >= 0.0f && s.tileSize >= 8 && s.tileSize <= 1024 && s.agentSlope >= 0.0f &&
            s.agentSlope < 90.0f;
  // Sizes and the agent and edge sizes in voxels become ints and tile grids: they must be
  // finite and well within an int.
  const auto fits = [](float v) { return std::isfinite(v) && v >= 0.0f && v < 1e6f; };
  m_Valid = m_Valid && fits(s.voxelSize * s.tileSize) && fits(s.voxelHeight) && fits(s.agentHeight / s.voxelHeight) &&
            fits(s.agentClimb / s.voxelHeight) && fits(s.agentRadius / s.voxelSize) &&
            fits(s.maxEdgeLength / s.voxelSize);
  if (!m_Valid) return;
  rcConfig& c = m_Config;
  c.cs = s.voxelSize;
  c.ch = s.voxelHeight;
  c.walkableSlopeAngle = s.agentSlope;
  // Recast wants the agent in voxels: round height and radius up, the climb down (with a
  // little slack, so that 0.3 / 0.1 is 3 and not 2.9999).
  constexpr float kSlack = 1e-3f;
  // With voxels of 0.2, a radius of 0.5 is 2.5 voxels and becomes 3, while a climb of 0.5 becomes
  // 2. Both roundings err towards an agent that needs more room and climbs less.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch - kSlack));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch + kSlack));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs - kSlack));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = s.maxSimplificationError;
  c.minRegionArea = std::max(0, s.minRegionArea);
  c.mergeRegionArea = std::max(c.minRegionArea, 20);
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tileSize;
  // Erosion eats inwards from the heightfield's edge, so the tile is built with a margin wider
  // than the radius. A tile size of 64 and a radius of 3 give a border of 6 and a width of 76
  // voxels.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.width;
  c.detailSampleDist = c.cs * 6.0f;
  c.detailSampleMaxError = c.ch;
}

// On success the caller owns the returned block, which Detour allocated, so it has to be released
// with dtFree or handed to a dtNavMesh that frees it. The size stays 0 when the build stops early.
unsigned char* NavMeshTileBuilder::Build(const NavMeshTileInput& in, int& dataSize) {
  dataSize = 0;
  if (!m_Valid || in.triangleCount == 0) return nullptr;
  rcConfig cfg = m_Config;
  // Only x and z are widened. With voxels of 0.2 and a border of 6, a tile from 0 to 12.8 is built
  // from -1.2 to 14, which matches the 76 voxels of the width.
  const float border = cfg.borderSize * cfg.cs;
  cfg.bmin[0] = in.bmin[0] - border;
  cfg.bmin[1] = in.bmin[1];
  cfg.bmin[2] = in.bmin[2] - border;
  cfg.bmax[0] = in.bmax[0] + border;
  cfg.bmax[1] = in.bmax[1];
  cfg.bmax[2] = in.bmax[2] + border;
  rcContext* ctx = &m_Context;

  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return nullptr;
  // Walkable by slope from either side: content meshes are not all wound the same way, and
  // on a closed solid only the top of each voxel column counts anyway.
  m_Areas.assign(static_cast<size_t>(in.triangleCount), RC_NULL_AREA);
  // The vertical part of a unit normal is the cosine of the slope, so a limit of 45 degrees asks
  // for at least about 0.707. Scaling the limit by the length below saves normalizing, and
  // triangles without area stay unwalkable.
  const float minUp = std::cos(cfg.walkableSlopeAngle / 180.0f * 3.14159265f);
  for (int t = 0; t < in.triangleCount; ++t) {
    const float* a = &in.vertices[in.triangles[t * 3] * 3];
    const float* b = &in.vertices[in.triangles[t * 3 + 1] * 3];
    const float* c = &in.vertices[in.triangles[t * 3 + 2] * 3];
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    if (len > 0.0f && std::abs(n[1]) >= minUp * len) m_Areas[t] = RC_WALKABLE_AREA;
  }
  // Unwalkable triangles are rasterized too, since they still block the way and limit the
  // headroom.
  if (!rcRasterizeTriangles(ctx, in.vertices, in.vertexCount, in.triangles, m_Areas.data(), in.triangleCount, *solid,
                            cfg.walkableClimb))
    return nullptr;
  // This filter can make spans walkable again, so it has to run before the ledge filter, whose
  // result it would otherwise undo.
  rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *solid);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  // The compact copy replaces the solid heightfield from here on, so its memory is released before
  // the next steps allocate.
  solid.reset();
  // Shrinking the area by the radius lets later queries treat the agent as a point. It has to
  // precede the regions, which are made from what is still walkable.
  if (!rcErodeWalkableArea(ctx, cfg.walkableRadius, *chf)) return nullptr;
  // Layer partitioning: nearly as clean as watershed and much cheaper per tile.
  if (!rcBuildLayerRegions(ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return nullptr;

  ContoursPtr contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return nullptr;
  // An empty tile is a normal outcome, so it returns null without logging.
  if (contours->nconts == 0) return nullptr;
  PolyMeshPtr polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(ctx, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
  DetailPtr detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return nullptr;
  if (polys->npolys == 0 || polys->nverts == 0) return nullptr;
  // Detour stores a tile's vertex indices in 16 bits. Testing here gives a message that names the
  // cure, where the packing step would only fail.
  if (polys->nverts >= 0xffff) {
    navlog::Error("navigation build: a tile has too many vertices; use smaller tiles");
    return nullptr;
  }
  // Detour's default query filter passes polygons that share a flag with its include mask, so one
  // left at 0 could not be used.
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // The arrays are members to reuse their storage between tiles, so the links of the previous tile
  // must be cleared out first.
  m_LinkVertices.clear();
  m_LinkRadii.clear();
  m_LinkFlags.clear();
  m_LinkAreas.clear();
  m_LinkDirections.clear();
  m_LinkIds.clear();
  for (int i = 0; i < in.linkCount; ++i) {
    const NavMeshLinkData& l = *in.links[i];
    m_LinkVertices.insert(m_LinkVertices.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
    m_LinkRadii.push_back(l.radius);
    m_LinkFlags.push_back(kWalkFlag);
    m_LinkAreas.push_back(RC_WALKABLE_AREA);
    m_LinkDirections.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    // The id is the link's position in this tile's input list, so the same link can have different
    // ids in different tiles.
    m_LinkIds.push_back(static_cast<unsigned int>(i));
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // The parameters only point into these arrays and the Recast meshes, so none of them may change
  // or be freed before the data is created.
  params.offMeshConVerts = m_LinkVertices.data();
  params.offMeshConRad = m_LinkRadii.data();
  params.offMeshConFlags = m_LinkFlags.data();
  params.offMeshConAreas = m_LinkAreas.data();
  params.offMeshConDir = m_LinkDirections.data();
  params.offMeshConUserID = m_LinkIds.data();
  params.offMeshConCount = in.linkCount;
  // Detour takes the agent in world units, so the original settings are used here and not the
  // voxel counts in the configuration.
  params.walkableHeight = m_Settings.agentHeight;
  params.walkableRadius = m_Settings.agentRadius;
  params.walkableClimb = m_Settings.agentClimb;
  params.tileX = in.tileX;
  params.tileY = in.tileY;
  params.tileLayer = 0;
  // Recast has already taken the border off this box, and the polygon vertices are relative to it.
  // The widened box in the configuration would shift the tile by the border.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets box queries, such as the search for a nearest polygon, skip most of a tile's
  // polygons.
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    navlog::Error("navigation build: tile data could not be created");
    return nullptr;
  }
  return data;
}

}  // namespace platform

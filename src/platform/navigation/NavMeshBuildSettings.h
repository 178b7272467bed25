#pragma once

namespace platform {

/// How a navigation mesh is voxelised and which agent it is built for. Lengths in metres,
/// the slope in degrees; the builder converts them to voxels.
struct NavMeshBuildSettings {
  // The character's capsule.
  float agentRadius = 0.3f;
  float agentHeight = 1.2f;
  /// Highest step the agent walks up without jumping (the movement controller's step).
  float agentClimb = 0.3f;
  /// Steepest walkable slope.
  float agentSlope = 45.0f;
  /// Horizontal voxel size; about a third to a half of the radius keeps narrow ways open.
  float voxelSize = 0.15f;
  float voxelHeight = 0.1f;
  /// Tile edge in voxels. Smaller tiles make local rebuilds cheaper, larger ones make
  /// full builds and long paths cheaper.
  int tileSize = 40;
  /// Regions smaller than this (in voxels) are dropped, unless they touch a tile edge.
  int minRegionArea = 8;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;

  bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace platform

#pragma once
#include "platform/core/Math.h"

namespace platform {

class NavMeshPath;

/// Receives the debug drawing of navigation meshes and paths; a renderer or a test
/// implements it, so navigation never depends on rendering.
class NavMeshDebugDraw {
 public:
  virtual ~NavMeshDebugDraw() = default;
  /// One world-space line or triangle, colour RGBA 0–1.
  virtual void Line(const Vec3& a, const Vec3& b, const Vec4& color) = 0;
  virtual void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) = 0;

  /// Lines between consecutive corners.
  void DrawPath(const NavMeshPath& path, const Vec4& color = Vec4(1.0f, 0.0f, 0.0f, 1.0f));
};

}  // namespace platform

#pragma once
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {
class NavMeshSurface;
class NavMeshModifier;
}  // namespace platform

namespace navbench {

/// A 200 m course-like level under one navigation surface: a winding track of floor slabs,
/// a ramp up to a raised stretch and back down, a fork into two lanes over a gap, a couple
/// of hundred obstacle boxes and a field of hexagon tiles (kinematic, each with a modifier;
/// about half of them left out of the build, as off-path tiles are).
struct BenchCourse {
  BenchCourse();

  platform::Engine engine;
  platform::NavMeshSurface* surface = nullptr;
  std::vector<platform::NavMeshModifier*> hexModifiers;
  int obstacleCount = 0;
  /// Bot positions and the aim points 10-25 m further on.
  std::vector<platform::Vec3> botPositions, aimPoints;
};

}  // namespace navbench

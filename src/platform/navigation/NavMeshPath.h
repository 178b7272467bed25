#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// How a path query went: to the end, to the closest reachable point, or not at all.
enum class NavMeshPathStatus { Complete, Partial, Invalid };

/// Corner points of a path, start first. Reuse one object per agent: its storage is kept
/// between queries, so repeated queries do not allocate.
class NavMeshPath {
 public:
  /// Empty and invalid, with room for 64 corners.
  NavMeshPath() {
    m_Corners.reserve(64);
    m_LinkStarts.reserve(64);
  }

  /// World-space corners, start first; empty when the query found nothing.
  const std::vector<Vec3>& corners() const { return m_Corners; }
  /// Whether corner i is where an off-mesh link begins (the next corner is its far end):
  /// the place to jump or drop.
  bool CornerStartsLink(size_t i) const { return i < m_LinkStarts.size() && m_LinkStarts[i]; }
  /// Partial: the end was not reachable and the path ends at the closest reachable point.
  NavMeshPathStatus status() const { return m_Status; }

  /// Empties the path (status Invalid), keeping the storage.
  void ClearCorners() {
    m_Corners.clear();
    m_LinkStarts.clear();
    m_Status = NavMeshPathStatus::Invalid;
  }

  /// Filled by the queries; callers only read.
  void AddCorner(const Vec3& corner, bool startsLink = false) {
    m_Corners.push_back(corner);
    m_LinkStarts.push_back(startsLink);
  }
  void SetStatus(NavMeshPathStatus status) { m_Status = status; }

 private:
  std::vector<Vec3> m_Corners;
  std::vector<bool> m_LinkStarts;
  NavMeshPathStatus m_Status = NavMeshPathStatus::Invalid;
};

}  // namespace platform

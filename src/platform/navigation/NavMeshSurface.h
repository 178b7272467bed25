#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/physics/Aabb.h"

namespace platform {

class NavMeshDebugDraw;
class Transform;
class Rigidbody;

/// A navigation mesh built, synchronously, from the static geometry below this object:
/// solid colliders that are active and enabled, on a layer of `layerMask`, and either without
/// a rigid body or on a kinematic one (held-in-place floor tiles, hard doors); objects under
/// a NavMeshModifier with ignoreFromBuild are left out. NavMeshLink components below it add
/// off-mesh links. Queries go through NavMesh or the NavMeshService while it is enabled.
/// A build asked for while the surface's object is inactive (it would see no geometry) keeps
/// the current mesh and runs when the surface is enabled again.
class NavMeshSurface : public Component {
 public:
  /// Agent size and voxel settings of the build; a change makes the next build a full one.
  NavMeshBuildSettings settings;
  /// Layers whose colliders and renderers count as geometry.
  uint32_t layerMask = 0xffffffffu;
  /// Build in Start when nothing has been built by then, and bring the mesh up to date each
  /// time the surface is enabled again.
  bool buildOnStart = true;
  /// Those builds are spread over frames (see RebuildChangedOverFrames) instead of stalling one.
  bool spreadBuilds = false;

  /// Nothing built until Start (with buildOnStart) or a Build call.
  NavMeshSurface();
  ~NavMeshSurface() override;

  /// Brings the mesh up to date with the scene, synchronously: the first time (or after the
  /// settings changed) every tile is built; after that only the tiles touched by what
  /// changed, which gives the same mesh in a fraction of the time (see RebuildChanged).
  /// False when nothing walkable was found.
  bool BuildNavMesh();
  /// Starts a full build on a worker thread from the geometry as it is now (collected here,
  /// on the calling thread), for a scene that has more to build meanwhile. Everything that
  /// reads or changes the mesh waits for it first; log lines of the build appear then.
  void BuildInBackground();
  /// Builds every tile from scratch, on a tile grid fitted to the current geometry.
  bool BuildAllTiles();
  /// Compares the sources with those of the last build and rebuilds only the tiles touched
  /// by what changed (moved, reshaped, added, removed, excluded or included again). Builds
  /// everything when nothing is built yet or the settings changed. Returns tiles rebuilt.
  int RebuildChanged();
  /// RebuildChanged spread over the frames that follow: Update builds one tile a frame and
  /// the new tiles go in place together once all are built; until then queries use the mesh
  /// as it was. FinishSpreadBuild (or any other build) completes it at once.
  void RebuildChangedOverFrames();
  void FinishSpreadBuild();
  bool SpreadBuildPending() const { return m_Data.SpreadPending(); }
  /// Rebuilds the tiles touched by `bounds` from the current scene. Returns tiles rebuilt.
  int UpdateTiles(const Aabb& bounds);
  /// Forgets the mesh: queries find nothing until the next build.
  void RemoveData();

  /// The built mesh (waits for a background build first).
  const NavMeshData& navMeshData() const {
    Wait();
    return m_Data;
  }
  /// The build input as it stands now.
  void CollectGeometry(NavMeshGeometry& out);
  void DrawNavMesh(NavMeshDebugDraw& draw) const { navMeshData().DebugDraw(draw); }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// One build input (a collider or a link) as it was collected.
  struct Source {
    uint64_t key;
    uint64_t hash;
    Aabb bounds;
    bool operator<(const Source& o) const { return key < o.key; }
  };

  void Collect(NavMeshGeometry& out, std::vector<Source>& sources);
  void CollectObject(const Transform& t, const Rigidbody* body, NavMeshGeometry& out, std::vector<Source>& sources);

  bool Deferred();
  int Rebuild(bool spread);
  /// Takes the result of a build on a worker thread, if one was started.
  void Wait() const {
    if (m_Worker.valid()) TakeWorkerResult();
  }
  void TakeWorkerResult() const;

  NavMeshData m_Data;
  bool m_BuildPending = false;
  NavMeshGeometry m_Geometry;
  std::vector<Source> m_Sources, m_Scratch;
  std::vector<Aabb> m_Changed;
  mutable std::future<void> m_Worker;  // last member: waited for before the rest goes
  mutable std::vector<std::pair<LogLevel, std::string>> m_WorkerLog;
};

}  // namespace platform

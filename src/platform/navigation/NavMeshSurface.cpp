/*
 * Collects the colliders and links under the surface's object into one triangle list, with a key,
 * hash and box for each source, and has the mesh rebuilt where those differ from the last build.
 * m_Sources holds what that build saw, m_Scratch the new collection compared with it. Rebuilds
 * first wait for the background worker and complete a pending spread build, because all of them
 * share m_Geometry and m_Data.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Background.h"
#include "platform/core/BitCast.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePhases.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshLink.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/navigation/internal/NavLog.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;

// The order of the values counts: the same vertices in another order give another hash.
uint64_t HashValue(uint64_t h, uint64_t value) { return (h ^ value) * 1099511628211ull; }

// Hashes bit patterns, so the smallest movement counts as a change, and so does 0.0 turning into
// -0.0.
uint64_t HashFloats(uint64_t h, const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i) h = HashValue(h, BitCast<uint32_t>(values[i]));
  return h;
}

// Slot 3 with generation 2 gives 0x0000000300000002, so a reused slot with a new generation counts
// as another source.
uint64_t KeyOf(const Object& o) { return (uint64_t(o.SlotIndex()) << 32) | o.SlotGeneration(); }

bool IsStaticFor(const Collider& c, const Rigidbody* body) {
  return !c.isTrigger() && c.enabled() && (!body || body->isKinematic());
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
// The worker uses this object's members, so it has to end before they are destroyed.
NavMeshSurface::~NavMeshSurface() { Wait(); }

void NavMeshSurface::BuildInBackground() {
  Wait();
  if (Deferred()) return;
  // The scene is read here on the calling thread; the worker gets the collected geometry and its
  // own copy of the settings.
  Collect(m_Geometry, m_Sources);
  m_Worker = RunInBackground([this, settings = settings] {
    navlog::Hold hold(m_WorkerLog);
    m_Data.Build(m_Geometry, settings);
  });
}

void NavMeshSurface::TakeWorkerResult() const {
  // Comes first, since the worker must be done with m_WorkerLog before it is read.
  m_Worker.get();
  for (const auto& [level, line] : m_WorkerLog) Log::Write(level, line);
  m_WorkerLog.clear();
}

void NavMeshSurface::CollectObject(const Transform& t, const Rigidbody* body, NavMeshGeometry& out,
                                   std::vector<Source>& sources) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  // A separate pass, because a modifier or body may come after the colliders in the component
  // list. The return also leaves out all children.
  for (const auto& c : go.components()) {
    if (auto* m = dynamic_cast<const NavMeshModifier*>(c.get()); m && m->enabled() && m->ignoreFromBuild) return;
    if (auto* r = dynamic_cast<const Rigidbody*>(c.get())) body = r;  // nearest body owns the colliders below
  }
  // The mask filters this object's colliders only; its links and children are still collected.
  const bool onLayer = (layerMask >> (go.layer() & 31)) & 1u;
  for (const auto& c : go.components()) {
    if (c->IsDestroying()) continue;
    if (auto* col = dynamic_cast<const Collider*>(c.get())) {
      if (!onLayer || !IsStaticFor(*col, body)) continue;
      const size_t firstVertex = out.vertices.size(), firstIndex = out.indices.size();
      col->AppendWorldTriangles(out.vertices, out.indices);
      Source s{KeyOf(*col), kFnvOffset, Aabb{Vec3(0.0f), Vec3(0.0f)}};
      if (out.vertices.size() == firstVertex) continue;
      s.bounds.min = s.bounds.max = out.vertices[firstVertex];
      for (size_t i = firstVertex; i < out.vertices.size(); ++i) {
        s.bounds.min = glm::min(s.bounds.min, out.vertices[i]);
        s.bounds.max = glm::max(s.bounds.max, out.vertices[i]);
      }
      s.hash = HashFloats(s.hash, &out.vertices[firstVertex].x, (out.vertices.size() - firstVertex) * 3);
      // Relative to the collider's first vertex: indices 100, 101, 102 after 100 earlier vertices
      // hash as 0, 1, 2, so changes in other colliders leave this hash alone.
      for (size_t i = firstIndex; i < out.indices.size(); ++i) s.hash = HashValue(s.hash, out.indices[i] - firstVertex);
      sources.push_back(s);
    } else if (auto* link = dynamic_cast<const NavMeshLink*>(c.get()); link && link->enabled()) {
      const NavMeshLinkData d = link->WorldData();
      out.links.push_back(d);
      const float values[8] = {d.start.x, d.start.y, d.start.z, d.end.x,
                               d.end.y,   d.end.z,   d.radius,  d.bidirectional ? 1.0f : 0.0f};
      // The box grows by the radius, as the link may connect to mesh that far from its ends.
      const Vec3 r(d.radius);
      sources.push_back(Source{KeyOf(*link), HashFloats(kFnvOffset, values, 8),
                               Aabb{glm::min(d.start, d.end) - r, glm::max(d.start, d.end) + r}});
    }
  }
  for (const Transform* child : t.children()) CollectObject(*child, body, out, sources);
}

void NavMeshSurface::Collect(NavMeshGeometry& out, std::vector<Source>& sources) {
  out.Clear();
  sources.clear();
  const Transform* parent = transform().parent();
  // A body above the surface can own its colliders too; the surface's own object is checked in
  // CollectObject.
  const Rigidbody* body = parent ? parent->gameObject().GetComponentInParent<Rigidbody>() : nullptr;
  CollectObject(transform(), body, out, sources);
  std::sort(sources.begin(), sources.end());
}

// The sources go to m_Scratch, so the next comparison still starts from the last build.
void NavMeshSurface::CollectGeometry(NavMeshGeometry& out) { Collect(out, m_Scratch); }

// Collecting from an inactive object yields nothing and would empty the mesh, so the build is
// noted for OnEnable or Start instead.
bool NavMeshSurface::Deferred() {
  if (gameObject().activeInHierarchy()) return false;
  m_BuildPending = true;
  return true;
}

bool NavMeshSurface::BuildAllTiles() {
  FramePhases::Scope phase(FramePhase::Navigation, FramePhases::Scope::Measure::Exact);
  Wait();
  m_Data.FinishSpread();
  // The mesh stays as it was, so the result tells whether an earlier build exists.
  if (Deferred()) return m_Data.IsBuilt();
  Collect(m_Geometry, m_Sources);
  return m_Data.Build(m_Geometry, settings);
}

bool NavMeshSurface::BuildNavMesh() {
  RebuildChanged();
  return m_Data.IsBuilt();
}

int NavMeshSurface::RebuildChanged() { return Rebuild(false); }

void NavMeshSurface::RebuildChangedOverFrames() { Rebuild(true); }

void NavMeshSurface::FinishSpreadBuild() {
  if (!m_Data.SpreadPending()) return;
  FramePhases::Scope phase(FramePhase::Navigation, FramePhases::Scope::Measure::Exact);
  m_Data.FinishSpread();
}

void NavMeshSurface::Update() {
  if (!m_Data.SpreadPending()) return;
  FramePhases::Scope phase(FramePhase::Navigation, FramePhases::Scope::Measure::Exact);
  m_Data.ContinueSpread();
}

int NavMeshSurface::Rebuild(bool spread) {
  FramePhases::Scope phase(FramePhase::Navigation, FramePhases::Scope::Measure::Exact);
  Wait();
  if (Deferred()) return 0;
  m_Data.FinishSpread();  // what the last build left to do comes first
  // Without a mesh, or with other settings, there is nothing to compare with: every tile is built.
  if (!m_Data.IsBuilt() || !(m_Data.settings() == settings)) {
    if (!spread) {
      BuildAllTiles();
      return m_Data.lastRebuiltTileCount();
    }
    Collect(m_Geometry, m_Sources);
    m_Data.BeginSpreadBuild(m_Geometry, settings);
    return 0;
  }
  Collect(m_Geometry, m_Scratch);
  // Both lists are sorted by key: walk them together.
  m_Changed.clear();
  size_t i = 0, j = 0;
  // Old keys 1, 2, 4 against new 2, 3, 4: 1 adds its old box, 3 its new box, and 2 and 4 add boxes
  // only if their hashes differ.
  while (i < m_Sources.size() || j < m_Scratch.size()) {
    if (j == m_Scratch.size() || (i < m_Sources.size() && m_Sources[i].key < m_Scratch[j].key)) {
      m_Changed.push_back(m_Sources[i++].bounds);  // gone or left out now
    } else if (i == m_Sources.size() || m_Scratch[j].key < m_Sources[i].key) {
      m_Changed.push_back(m_Scratch[j++].bounds);  // new or included again
    } else {
      if (m_Sources[i].hash != m_Scratch[j].hash) {
        // A moved source must vanish from the tiles it left and appear in those it entered.
        m_Changed.push_back(m_Sources[i].bounds);
        m_Changed.push_back(m_Scratch[j].bounds);
      }
      ++i;
      ++j;
    }
  }
  // From here the new list is the basis for the next comparison, even while a spread update is
  // still to come.
  m_Sources.swap(m_Scratch);
  if (m_Changed.empty()) return 0;
  if (spread) {
    m_Data.BeginSpreadUpdate(m_Geometry, m_Changed);
    return 0;
  }
  return m_Data.UpdateTiles(m_Geometry, m_Changed);
}

int NavMeshSurface::UpdateTiles(const Aabb& bounds) {
  FramePhases::Scope phase(FramePhase::Navigation, FramePhases::Scope::Measure::Exact);
  Wait();
  if (Deferred()) return 0;
  if (!m_Data.IsBuilt() || !(m_Data.settings() == settings)) {
    BuildAllTiles();
    return m_Data.lastRebuiltTileCount();
  }
  // The sources of the last build stay as they were, so RebuildChanged still sees every
  // change since then, inside these bounds or not.
  m_Data.FinishSpread();
  Collect(m_Geometry, m_Scratch);
  return m_Data.UpdateTiles(m_Geometry, std::span(&bounds, 1));
}

void NavMeshSurface::RemoveData() {
  Wait();
  // Empty geometry holds nothing walkable, so this build leaves the mesh empty.
  m_Data.Build(NavMeshGeometry{}, settings);
  m_Sources.clear();
}

void NavMeshSurface::Start() {
  Wait();
  // A build put off while inactive runs even without buildOnStart; otherwise an existing mesh,
  // such as one from the background, is kept.
  if (m_BuildPending || (buildOnStart && !m_Data.IsBuilt()))
    spreadBuilds ? RebuildChangedOverFrames() : (void)BuildNavMesh();
  m_BuildPending = false;
}

void NavMeshSurface::OnEnable() {
  scene().engine().Service<NavMeshService>().Register(this);
  // Before the first Start, Start builds.
  if (IsStarted() && (m_BuildPending || buildOnStart))
    spreadBuilds ? RebuildChangedOverFrames() : (void)RebuildChanged();
  m_BuildPending = false;
}

void NavMeshSurface::OnDisable() {
  if (NavMeshService* service = scene().engine().TryService<NavMeshService>()) service->Unregister(this);
}

}  // namespace platform

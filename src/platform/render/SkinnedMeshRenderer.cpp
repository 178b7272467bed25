/*
 * Skins a mesh on the CPU and works out its world bounds. ComputeSkinMatrices builds a matrix per
 * bind pose from the bone slots, BakeMesh blends those matrices for each vertex, and bounds()
 * bakes only when updateWhenOffscreen is set, otherwise it transforms a stored box. Results are in
 * world space and are computed afresh from the current transforms on every call.
 */
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) { m_Bones.assign(bones.begin(), bones.end()); }

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out;
  out.reserve(m_Bones.size());
  for (const auto& b : m_Bones) out.push_back(b.Get());
  return out;
}

Bounds SkinnedMeshRenderer::bounds() const {
  if (updateWhenOffscreen && sharedMesh && !sharedMesh->vertices().empty()) {
    // Reused between calls on a thread to spare the allocation; BakeMesh clears it first.
    thread_local std::vector<Vec3> skinned;
    BakeMesh(skinned);
    // Starting from a vertex rather than the origin keeps the world origin out of the box.
    Bounds b{skinned[0], Vec3(0.0f)};
    for (const Vec3& v : skinned) b.Encapsulate(v);
    return b;
  }
  const Transform* root = rootBone();
  // Zero extents mean "not set", whatever the centre holds; the root bone is then ignored.
  if (localBounds.extents == Vec3(0.0f) && sharedMesh)
    return sharedMesh->bounds().Transformed(transform().localToWorldMatrix());
  return localBounds.Transformed((root ? *root : transform()).localToWorldMatrix());
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Mat4>& out) const {
  const size_t n = sharedMesh ? sharedMesh->bindposes().size() : 0;
  out.resize(n);
  const Mat4& own = transform().localToWorldMatrix();
  for (size_t i = 0; i < n; ++i) {
    const Transform* b = bone(i);
    // Read right to left: the bind pose takes a mesh vertex into bone space, the bone then places
    // it in the world.
    out[i] = b ? b->localToWorldMatrix() * sharedMesh->bindposes()[i] : own;
  }
}

void SkinnedMeshRenderer::BakeMesh(std::vector<Vec3>& outVertices) const {
  outVertices.clear();
  if (!sharedMesh) return;
  std::vector<Mat4> skin;
  ComputeSkinMatrices(skin);
  const auto& verts = sharedMesh->vertices();
  const auto& weights = sharedMesh->boneWeights();
  const Mat4& own = transform().localToWorldMatrix();
  outVertices.reserve(verts.size());
  for (size_t v = 0; v < verts.size(); ++v) {
    // Without exactly one weight entry per vertex, or without bind poses, the mesh moves rigidly
    // with this object.
    if (weights.size() != verts.size() || skin.empty()) {
      outVertices.push_back(Vec3(own * Vec4(verts[v], 1.0f)));
      continue;
    }
    Vec4 p(0.0f);
    for (int k = 0; k < 4; ++k) {
      const float w = weights[v].weight[static_cast<size_t>(k)];
      const size_t bi = weights[v].boneIndex[static_cast<size_t>(k)];
      // The sum is not renormalised: weights 0.75 and 0.25 give p.w = 1, a proper position.
      if (w > 0.0f && bi < skin.size()) p += w * (skin[bi] * Vec4(verts[v], 1.0f));
    }
    outVertices.push_back(Vec3(p));
  }
}

}  // namespace platform

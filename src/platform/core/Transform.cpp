/*
 * Keeps a local pose per node and derives the world pose from it on demand. Setters write local
 * values and mark the subtree dirty; world getters call UpdateWorld, which brings the ancestors up
 * to date first and caches the result. World setters convert their input into the parent's space
 * and go through the local setters. Sibling order lives in the parent's child list, or in the
 * scene's root list for a node without a parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

void Transform::SetLocalPosition(const Vec3& p) {
  m_LocalPosition = p;
  MarkWorldDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  m_LocalRotation = glm::normalize(q);
  MarkWorldDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  m_LocalScale = s;
  MarkWorldDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  m_LocalPosition = p;
  m_LocalRotation = glm::normalize(q);
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  // A pose written top-down (a skeleton, a ragdoll's parts) would otherwise walk each
  // subtree once per ancestor written.
  if (m_SubtreeFresh) return;
  m_WorldDirty = true;
  // Grows once per read, not once per write: three writes in a row with no read between them take
  // version 5 to 6.
  ++m_WorldVersion;
  for (Transform* c : m_Children) c->MarkWorldDirty();
  // Set only after the children are marked, so a fresh node has a fresh subtree and the early
  // return skips nothing.
  m_SubtreeFresh = true;
}

void Transform::UpdateWorld() const {
  // Marking reaches all descendants and cleaning starts at the ancestors, so a clean node has
  // clean ancestors and can return its cache.
  if (!m_WorldDirty) return;
  if (m_Parent) {
    m_Parent->UpdateWorld();
    // Normalized again so that rounding errors do not build up down a deep hierarchy.
    m_WorldRotation = glm::normalize(m_Parent->m_WorldRotation * m_LocalRotation);
    m_WorldScale = m_Parent->m_WorldScale * m_LocalScale;
    m_WorldPosition = Vec3(m_Parent->m_LocalToWorld * Vec4(m_LocalPosition, 1.0f));
  } else {
    m_WorldRotation = m_LocalRotation;
    m_WorldScale = m_LocalScale;
    m_WorldPosition = m_LocalPosition;
  }
  // Applied right to left: scale, then rotation, then translation.
  Mat4 local = glm::translate(Mat4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
               glm::scale(Mat4(1.0f), m_LocalScale);
  m_LocalToWorld = m_Parent ? m_Parent->m_LocalToWorld * local : local;
  m_WorldDirty = false;
  m_SubtreeFresh = false;  // the parents are clean now too, so none of them is fresh
}

Vec3 Transform::position() const {
  UpdateWorld();
  return m_WorldPosition;
}
Quat Transform::rotation() const {
  UpdateWorld();
  return m_WorldRotation;
}
Vec3 Transform::lossyScale() const {
  UpdateWorld();
  return m_WorldScale;
}
const Mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return m_LocalToWorld;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p); }
// The world rotation is parent * local, so the local one is inverse(parent) * q.
void Transform::SetRotation(const Quat& q) { SetLocalRotation(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q); }
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (m_Parent) {
    SetLocalPositionAndRotation(m_Parent->InverseTransformPoint(p), glm::inverse(m_Parent->rotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  // Inverse of T * R * S without a general matrix inverse.
  UpdateWorld();
  // Undoes translation, rotation and scale in that order. With position 10, no rotation and scale
  // 2 on x, a point at 14 gives 4, then 2. An axis with zero scale gives 0 instead of dividing by
  // it.
  Vec3 local = glm::inverse(m_WorldRotation) * (p - m_WorldPosition);
  const Vec3& s = m_WorldScale;
  return Vec3(s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f, s.z != 0 ? local.z / s.z : 0.0f);
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

// Multiplying on the right turns about the local axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(m_LocalRotation * Euler(eulerDegrees)); }

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  SetRotation(LookRotation(worldTarget - position(), worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this node, so a transform counts as its own child; SetParent relies on that to
  // refuse itself as parent.
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == other) return true;
  return false;
}

std::vector<Transform*>& Transform::SiblingList() {
  return m_Parent ? m_Parent->m_Children : m_GameObject->scene().m_Roots;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == m_Parent) return true;
  if (newParent && newParent->IsChildOf(this)) return false;
  // The world pose must be read before m_Parent changes, since it is computed through the old
  // parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();

  // SiblingList depends on m_Parent: this call yields the old list, the one after the assignment
  // the new list.
  auto& oldList = SiblingList();
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  m_Parent = newParent;
  SiblingList().push_back(this);

  if (worldPositionStays) {
    if (m_Parent) {
      const Vec3 ps = m_Parent->lossyScale();
      // World scale 6 under a parent scale of 2 becomes local 3. Where the parent's scale is zero,
      // the world value is stored as it is.
      m_LocalScale =
          Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
      m_LocalPosition = m_Parent->InverseTransformPoint(wp);
      m_LocalRotation = glm::normalize(glm::inverse(m_Parent->rotation()) * wr);
    } else {
      m_LocalScale = ws;
      m_LocalPosition = wp;
      m_LocalRotation = wr;
    }
  }
  // Needed even when the local pose was kept, because the new parent changes the world pose.
  MarkWorldDirty();
  m_GameObject->OnParentChanged();
  return true;
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  list.erase(it);
  // Clamped after the removal, so with four siblings the highest index is 3, and the index means
  // the final position.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

Transform* Transform::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Transform* c : m_Children) {
    if (c->m_GameObject->name == head) {
      if (slash == std::string::npos) return c;
      // A failed branch does not end the search: for "a/b", a second child named a is tried when
      // the first has no b.
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

Transform* Transform::FindDeep(const std::string& name) const {
  for (Transform* c : m_Children) {
    if (c->m_GameObject->name == name) return c;
    // Each child's subtree is searched before the next sibling, so a deep match under the first
    // child wins over a direct second child.
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

}  // namespace platform

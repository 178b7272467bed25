#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;

/// Position, rotation and scale of a game object, relative to its parent; children are
/// ordered (the order is the sibling index, and UI draw order).
class Transform : public Object {
 public:
  /// Made with its game object, never directly.
  explicit Transform(GameObject* owner) : m_GameObject(owner) {}
  ~Transform() override = default;

  /// The object this transform belongs to.
  GameObject& gameObject() const { return *m_GameObject; }

  /// Local pose, relative to the parent (metres, unit quaternion). Setting it moves every child too.
  const Vec3& localPosition() const { return m_LocalPosition; }
  const Quat& localRotation() const { return m_LocalRotation; }
  const Vec3& localScale() const { return m_LocalScale; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  /// World pose. Setting it keeps the parent and changes the local pose to match.
  Vec3 position() const;
  Quat rotation() const;
  /// World scale ignoring shear (product of local scales down the hierarchy).
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  /// Rotations as Euler angles in degrees, each in [0, 360) (see Euler in Math.h).
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  Vec3 localEulerAngles() const { return EulerAngles(m_LocalRotation); }

  /// The world directions of the local +Z, +Y and +X axes.
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  /// Matrices and conversions between local and world space (points take scale and
  /// position, directions only rotation).
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const;

  /// Moves by a world-space offset.
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  /// Turns by Euler angles in degrees about the local axes.
  void Rotate(const Vec3& eulerDegrees);  // about local axes
  /// Turns +Z towards a world point, keeping +Y as close to `worldUp` as it can.
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

  /// Hierarchy: pointers valid within the call (children move on reparenting and destruction).
  Transform* parent() const { return m_Parent; }
  Transform* root();
  /// Re-parents. With worldPositionStays the world pose is kept, otherwise the local pose.
  /// A parent that is this transform or one of its descendants is refused.
  bool SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t childCount() const { return m_Children.size(); }
  Transform* GetChild(size_t index) const { return m_Children[index]; }
  const std::vector<Transform*>& children() const { return m_Children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Child by name; a path "a/b/c" walks down.
  Transform* Find(const std::string& path) const;
  /// Depth-first search of the whole subtree (this one excluded).
  Transform* FindDeep(const std::string& name) const;
  bool IsChildOf(const Transform* other) const;

  /// Grows whenever the world pose of this transform changes (directly or through a parent).
  uint64_t worldVersion() const {
    // A version once read must move at the next change: this subtree is no longer fresh.
    for (const Transform* t = this; t && t->m_SubtreeFresh; t = t->m_Parent) t->m_SubtreeFresh = false;
    return m_WorldVersion;
  }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkWorldDirty();
  void UpdateWorld() const;
  std::vector<Transform*>& SiblingList();

  GameObject* m_GameObject;
  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  Vec3 m_LocalPosition{0.0f};
  Quat m_LocalRotation = IdentityQuat();
  Vec3 m_LocalScale{1.0f};

  mutable bool m_WorldDirty = true;
  // This transform and all below it are dirty and their versions unread since they last
  // grew, so marking them dirty again would change nothing anyone can see. A fresh parent
  // implies fresh children: reading or cleaning one clears the flag up the chain.
  mutable bool m_SubtreeFresh = false;
  mutable Mat4 m_LocalToWorld{1.0f};
  mutable Vec3 m_WorldPosition{0.0f};
  mutable Quat m_WorldRotation = IdentityQuat();
  mutable Vec3 m_WorldScale{1.0f};
  uint64_t m_WorldVersion = 1;
};

}  // namespace platform

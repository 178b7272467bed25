/*
 * Ties a collider component to the physics world and turns its shape into triangles. Enabling
 * registers it with the engine's PhysicsWorld; disabling and destruction unregister it, with the
 * world pointer in the binding telling whether there is anything to leave. For triangles, Describe
 * supplies the local shape, LocalTriangles applies the scale, and AppendWorldTriangles then
 * rotates and moves the result; WorldBounds is measured from those same triangles.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

namespace {

Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }
float MaxOf(float a, float b) { return a > b ? a : b; }

// Capsule radius and half length of the straight part after scaling.
void ScaledCapsule(const Collider::Shape& s, const Vec3& scale, float& radius, float& halfLength) {
  const int axis = std::clamp(s.axis, 0, 2);
  // The cross-section stays round, so the larger side scale sets the radius. For axis 1, radius
  // 0.5, height 2 and scale (2, 3, 1), side is 2, the radius becomes 1, the height 6 and the half
  // length 6 / 2 - 1 = 2.
  const float side = MaxOf(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  radius = std::max(s.radius, 0.0f) * side;
  const float height = std::max(s.height, 2.0f * s.radius) * scale[axis];
  // A large side scale can push the radius past half the height; the straight part is then 0 and a
  // sphere remains.
  halfLength = std::max(height * 0.5f - radius, 0.0f);
}

// Revolves a profile of (axial offset, radius) points around `axis` (coarse, 8 segments).
void Revolve(const std::vector<Vec2>& profile, int axis, std::vector<Vec3>& out, std::vector<uint32_t>& idx) {
  constexpr int kSegments = 8;
  const uint32_t base = static_cast<uint32_t>(out.size());
  // The cyclic order keeps axis, u and v right-handed for each axis. The triangles face outward
  // only with this order and a profile that rises along the axis.
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  for (const Vec2& p : profile) {
    for (int s = 0; s < kSegments; ++s) {
      const float a = 6.2831853f * static_cast<float>(s) / kSegments;
      Vec3 q(0.0f);
      q[axis] = p.x;
      q[u] = p.y * std::cos(a);
      q[v] = p.y * std::sin(a);
      out.push_back(q);
    }
  }
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const uint32_t a = base + static_cast<uint32_t>(r * kSegments + s);
      // The last segment wraps to the first (7 + 1 becomes 0), which closes the ring.
      const uint32_t b = base + static_cast<uint32_t>(r * kSegments + (s + 1) % kSegments);
      const uint32_t c = a + kSegments, d = b + kSegments;
      idx.insert(idx.end(), {a, b, c, b, d, c});  // outward (navigation reads the winding)
    }
  }
}

// The shape as triangles in the collider's scaled local frame (before rotation/translation).
void LocalTriangles(const Collider::Shape& s, const Vec3& scale, std::vector<Vec3>& out, std::vector<uint32_t>& idx) {
  using Kind = Collider::Shape::Kind;
  const Vec3 center = s.center * scale;
  // The output arrays may already hold other shapes, so each new index is offset by the vertices
  // present before.
  const uint32_t base = static_cast<uint32_t>(out.size());
  switch (s.kind) {
    case Kind::Box: {
      const Vec3 h = glm::abs(s.size) * scale * 0.5f;
      // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The face
      // table relies on this numbering.
      for (int i = 0; i < 8; ++i)
        out.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
      static const uint32_t kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
      for (uint32_t f : kFaces) idx.push_back(base + f);
      return;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
      float radius = 0.0f, half = 0.0f;
      int axis = 1;
      if (s.kind == Kind::Sphere) {
        radius = std::max(s.radius, 0.0f) * MaxOf(MaxOf(scale.x, scale.y), scale.z);
      } else {
        ScaledCapsule(s, scale, radius, half);
        axis = std::clamp(s.axis, 0, 2);
      }
      std::vector<Vec2> profile;
      constexpr int kRings = 3;  // per hemisphere
      // The profile runs from the lower pole to the upper one, as Revolve's winding needs. A
      // sphere has half = 0, so its two equator rings coincide.
      for (int i = 0; i <= kRings; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / kRings;
        profile.emplace_back(-half - radius * std::cos(a), radius * std::sin(a));
      }
      for (int i = 0; i <= kRings; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / kRings;
        profile.emplace_back(half + radius * std::sin(a), radius * std::cos(a));
      }
      const size_t first = out.size();
      Revolve(profile, axis, out, idx);
      for (size_t i = first; i < out.size(); ++i) out[i] += center;
      return;
    }
    case Kind::Mesh: {
      if (!s.vertices || !s.indices) return;
      const size_t n = s.vertices->size();
      for (const Vec3& p : *s.vertices) out.push_back(p * scale);
      for (size_t i = 0; i + 2 < s.indices->size(); i += 3) {
        const uint32_t a = (*s.indices)[i], b = (*s.indices)[i + 1], c = (*s.indices)[i + 2];
        // Checked against the mesh's own vertex count, before base is added; a triangle with a bad
        // index is dropped and the rest are kept.
        if (a >= n || b >= n || c >= n) continue;
        idx.insert(idx.end(), {base + a, base + b, base + c});
      }
      return;
    }
  }
}

}  // namespace

Collider::Collider() : m_Binding(std::make_unique<ColliderBinding>(this)) {}

Collider::~Collider() {
  // The derived part is already destroyed here, so nothing reached from this call may use
  // Describe.
  if (m_Binding->world) m_Binding->world->impl().Unregister(*this);
}

void Collider::OnEnable() { scene().engine().Service<PhysicsWorld>().impl().Register(*this); }

void Collider::OnDisable() {
  if (m_Binding->world) m_Binding->world->impl().Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (m_IsTrigger == trigger) return;
  // Read before Unregister, so registering again does not depend on what the binding holds
  // afterwards.
  PhysicsWorld* world = m_Binding->world;
  // A trigger turning solid (or back) leaves its pairs first, so exits are not lost.
  if (world) world->impl().Unregister(*this);
  m_IsTrigger = trigger;
  if (world) world->impl().Register(*this);
}

void Collider::SetFriction(float friction) {
  m_Friction = std::max(friction, 0.0f);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  m_Bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

// Friction and bounciness changes come through here too. The dirty flag is set even outside a
// world, where there is nobody to notify.
void Collider::ShapeChanged() {
  m_Binding->shapeDirty = true;
  if (m_Binding->world) m_Binding->world->impl().ShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return m_Binding->world ? m_Binding->body : nullptr; }

void Collider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) const {
  const Transform& t = transform();
  const size_t first = vertices.size();
  LocalTriangles(Describe(), AbsScale(t), vertices, indices);
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  for (size_t i = first; i < vertices.size(); ++i) vertices[i] = p + q * vertices[i];
}

Aabb Collider::WorldBounds() const {
  std::vector<Vec3> v;
  std::vector<uint32_t> i;
  AppendWorldTriangles(v, i);
  Aabb b;
  if (v.empty()) {
    // With no triangles, as for an empty mesh, the box shrinks to the object's position.
    b.min = b.max = transform().position();
    return b;
  }
  // Starting from a real vertex keeps the world origin out of the box.
  b.min = b.max = v[0];
  for (const Vec3& p : v) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

}  // namespace platform

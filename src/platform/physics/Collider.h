#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Aabb.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;
struct ColliderBinding;

/// Base of every collider. A collider on an object (or below one) with a Rigidbody belongs to
/// the nearest such body; otherwise it is static geometry. Enabling/disabling the component
/// or its object adds/removes it from the world. A collider removed while it touches a
/// trigger gets its OnTriggerExit at once (both sides), so enter/exit always pair up.
class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger reports enter and exit instead of pushing bodies apart.
  bool isTrigger() const { return m_IsTrigger; }
  void SetIsTrigger(bool trigger);

  /// Surface material. A body with several colliders uses its first solid collider's values.
  float friction() const { return m_Friction; }
  void SetFriction(float friction);
  float bounciness() const { return m_Bounciness; }
  void SetBounciness(float bounciness);

  /// The body this collider belongs to while it is in the world, else nullptr.
  Rigidbody* attachedRigidbody() const;

  /// Appends the shape triangulated at its current world pose (spheres and capsules
  /// coarsely); indices refer to the whole `vertices` array. Used to build navigation.
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) const;
  /// World-space box around the shape at its current pose.
  Aabb WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

  /// Shape description, in the collider's local frame before the object's scale.
  struct Shape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};                                 // box
    float radius = 0.5f;                             // sphere, capsule
    float height = 2.0f;                             // capsule, caps included
    int axis = 1;                                    // capsule: 0 = X, 1 = Y, 2 = Z
    bool convex = true;                              // mesh
    const std::vector<Vec3>* vertices = nullptr;     // mesh
    const std::vector<uint32_t>* indices = nullptr;  // mesh
  };
  virtual Shape Describe() const = 0;

  /// Internal: the world's bookkeeping for this collider.
  ColliderBinding& binding() const { return *m_Binding; }

 protected:
  Collider();
  /// Call after a shape value changed: the world rebuilds the shape before the next step.
  void ShapeChanged();

 private:
  std::unique_ptr<ColliderBinding> m_Binding;
  bool m_IsTrigger = false;
  float m_Friction = 0.6f;
  float m_Bounciness = 0.0f;
};

}  // namespace platform

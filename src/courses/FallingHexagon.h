#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class BoxCollider;
class GameObject;
class Material;
class MeshCollider;
class MeshRenderer;
class NavMeshModifier;
class Rigidbody;
}  // namespace platform

namespace game {

class HexagonPaths;
class Player;

/// One tile of a hexagon floor: held in place until a competitor touches it, then it drops
/// and vanishes. In hidden-path mode tiles on a path never fall and reveal the path ahead.
class FallingHexagon : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody> m_Rigidbody;
  platform::Vec3 m_OriginalPosition{0.0f};
  platform::Quat m_OriginalRotation = platform::IdentityQuat();
  float m_FallTime = 3.0f;
  float m_FallTimer = 0.0f;
  bool m_IsFall = false;
  bool m_Location004Mode = false;
  platform::Ref<platform::MeshRenderer> m_MeshRenderer;
  std::shared_ptr<platform::Material> m_WhiteMaterial;
  std::shared_ptr<platform::Material> m_GreenMaterial;
  /// Shown with the green material: a revealed tile is marked by shape, not colour alone.
  platform::Ref<platform::GameObject> m_RevealMark;
  platform::Ref<FallingHexagon> m_NextHexagon;
  std::vector<platform::Ref<FallingHexagon>> m_NearestHexagons;
  bool m_IsStaticHexagon = false;
  platform::Ref<platform::BoxCollider> m_BoxCollider;
  platform::Ref<platform::MeshCollider> m_MeshCollider;
  platform::Ref<HexagonPaths> m_HexagonPath;
  /// Whether the tile takes part in the navigation build (path tiles only).
  platform::Ref<platform::NavMeshModifier> m_NavMeshModifier;
  bool isAwake = false;
  /// The tile has cracked and starts to drop.
  platform::Event<> onStartedFalling;

  void Awake() override { CaptureOnce(); }
  void OnTriggerEnter(platform::Collider& other) override;
  void Update() override;

  void Collide(Player& player);
  void StartFalling();
  void SetGreenMaterial();
  void SetWhiteMaterial();
  void ResetPosition();

 private:
  void CaptureOnce();
  void SetMaterial(const std::shared_ptr<platform::Material>& material, bool marked);
};

}  // namespace game

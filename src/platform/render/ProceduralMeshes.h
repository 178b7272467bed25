#pragma once
#include <memory>

#include "platform/render/Mesh.h"

namespace platform {

/// The meshes of the game, generated in code. Shapes are centred on their origin unless
/// stated; sizes in metres. Results are new meshes: share them between renderers.
class ProceduralMeshes {
 public:
  /// A box of full size `size`.
  static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
  /// Hexagonal floor tile: corners on a circle of `radius` in XZ (two corners on ±X),
  /// top face at y = 0, bottom at -height, with a small bevel on the top edge.
  static std::shared_ptr<Mesh> HexagonPrism(float radius = 1.0f, float height = 0.3f, float bevel = 0.05f);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// Capsule along Y, total height `height` (at least 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20);
  /// Flat plane in XZ facing +Y.
  static std::shared_ptr<Mesh> Plane(float sizeX = 10.0f, float sizeZ = 10.0f);

  /// Sub-meshes (material slots) of the character body, in this order.
  enum CharacterPart { kBody = 0, kLimbs = 1, kVisor = 2, kEyes = 3, kCharacterPartCount = 4 };
  /// The rounded bean body (about 1.2 m, big visor with eyes, short limbs) skinned to the
  /// shared humanoid skeleton: bone i of its weights is HumanoidBone i, bind poses from the
  /// skeleton's bind pose, mesh space = the character root (feet at the origin, facing +Z).
  static std::shared_ptr<Mesh> CharacterBody();
  /// Bounds of the body relative to the Hips bone (for the renderer's local bounds).
  static Bounds CharacterBodyBoundsFromHips();

  // Accessories, each in the space of the bone it is worn on (Head unless stated; the head
  // bone sits 0.25 m below the top of the head).
  /// Hats worn on the Head bone, in its space.
  static std::shared_ptr<Mesh> TopHat();
  static std::shared_ptr<Mesh> Crown();
  static std::shared_ptr<Mesh> Horns();
  static std::shared_ptr<Mesh> Antenna();
  static std::shared_ptr<Mesh> Cap();  // a cap with a peak over the visor
  /// Worn on the Chest bone.
  static std::shared_ptr<Mesh> Backpack();
};

}  // namespace platform

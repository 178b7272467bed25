#pragma once
#include <cstdint>

namespace platform {
class PhysicsWorld;
}

namespace game {

/// The scene's object layers and which of them collide.
struct Layers {
  static constexpr int kCourse = 0;
  static constexpr int kCharacter = 8;  // movement capsules
  static constexpr int kRagdoll = 9;    // active-ragdoll body parts
  static constexpr int kPreview = 10;   // the menu preview, drawn by its own camera
  static constexpr int kUI = 5;
  static constexpr int kHexagon = 11;  // hexagon floor tiles and their touch volumes

  static constexpr uint32_t Bit(int layer) { return 1u << layer; }

  /// Capsules never push ragdoll parts (a character's own body would fight its capsule);
  /// parts collide with the course and with each other, so bodies bump and tumble. Hexagon
  /// tiles meet only characters: hundreds of held tiles side by side would otherwise be
  /// thousands of contact pairs every step.
  static void ApplyCollisionMatrix(platform::PhysicsWorld& world);
};

}  // namespace game

/*
 * Switches off the layer pairs that must not touch, leaving other pairs as the world has them.
 */
#include "content/Layers.h"

#include "platform/physics/PhysicsWorld.h"

namespace game {

void Layers::ApplyCollisionMatrix(platform::PhysicsWorld& world) {
  world.SetLayerCollision(kCharacter, kRagdoll, false);
  world.SetLayerCollision(kHexagon, kHexagon, false);
  world.SetLayerCollision(kHexagon, kCourse, false);
  for (int layer = 0; layer < 32; ++layer) {
    // Preview objects keep colliding with each other only.
    world.SetLayerCollision(kPreview, layer, layer == kPreview);
    world.SetLayerCollision(kUI, layer, false);
  }
}

}  // namespace game

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

/// The scene's directional light (the sun), shining along its transform's +Z, with a
/// shadow map over the part of the course the camera sees, and the hemisphere ambient
/// light (sky colour from above, ground colour from below). The first enabled one is used.
class Light : public Component {
 public:
  /// Colour (RGB 0–1) and strength of the sunlight.
  Vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 1.0f;
  /// Whether it casts shadows, and how dark they are.
  bool shadows = true;
  float shadowStrength = 0.45f;  // 0 no darkening, 1 black shadows
  float shadowDistance = 30.0f;  // metres in front of the camera covered by the map
  /// Hemisphere ambient light: colour from above and from below (RGB 0–1).
  Vec3 ambientSkyColor{0.52f, 0.56f, 0.68f};
  Vec3 ambientGroundColor{0.38f, 0.34f, 0.38f};

  /// The world direction the light shines along (its transform's +Z).
  Vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform

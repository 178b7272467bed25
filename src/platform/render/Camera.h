#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"

namespace platform {

/// What a camera clears its target to before drawing: the sky gradient,
/// backgroundColor, depth only (drawing over what is there), or nothing.
enum class CameraClearFlags { Sky, SolidColor, DepthOnly, Nothing };

/// A perspective view from its transform, looking along its +Z with +Y up. Enabled cameras
/// render every frame by ascending depth into their target texture, or the screen.
class Camera : public Component {
 public:
  /// Projection: vertical field of view in degrees, clip planes in metres.
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 400.0f;
  /// How the target is cleared, and the colour SolidColor clears to (RGBA 0–1).
  CameraClearFlags clearFlags = CameraClearFlags::Sky;
  Vec4 backgroundColor{0.55f, 0.78f, 0.96f, 1.0f};
  /// Sky gradient (clear Sky): colour straight up and at the horizon.
  Vec4 skyTopColor{0.42f, 0.70f, 0.96f, 1.0f};
  Vec4 skyHorizonColor{0.93f, 0.97f, 1.0f, 1.0f};
  /// Objects on layer L are drawn when bit L is set.
  uint32_t cullingMask = 0xFFFFFFFFu;
  float depth = 0.0f;
  /// Render here instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  /// Width / height of the target (the render texture or the screen).
  float aspect() const;
  /// World to view (view space: +X right, +Y up, +Z forward).
  Mat4 viewMatrix() const;
  /// View to clip space for the target's aspect.
  Mat4 projectionMatrix() const;
  /// Pixel position on the target (origin top left, y down) and, in z, the distance in
  /// front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  /// Renders this camera once now (skin icons), whether enabled or not.
  void Render();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform

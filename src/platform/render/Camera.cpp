/*
 * Derives the view and projection from the transform and public fields on every call, so a changed
 * field takes effect at once. Enabling and disabling keep the camera in RenderWorld's list, which
 * the renderer walks each frame. Render goes straight to the renderer without that list and does
 * nothing when no renderer is registered.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace platform {

float Camera::aspect() const {
  const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // A target of zero height gives 1, which keeps the projection finite.
  return h > 0.0f ? w / h : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Rotation and position only: a scaled parent does not distort the view.
  const Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  // Left-handed: view space looks along +Z, so no mirroring is needed.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * view;
  // Points in the camera's own plane have w near 0 and would divide by zero. Points behind keep a
  // negative w and come out mirrored, so callers must check z.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec2 ndc = Vec2(clip) / w;
  const float pw = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  const float ph = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  return Vec3((ndc.x * 0.5f + 0.5f) * pw, (0.5f - ndc.y * 0.5f) * ph, view.z);
}

void Camera::Render() {
  if (Renderer* r = scene().engine().TryService<Renderer>()) r->RenderCamera(*this);
}

void Camera::OnEnable() { RenderWorld::Add(scene().engine().Service<RenderWorld>().cameras, this); }
void Camera::OnDisable() { RenderWorld::Remove(scene().engine().Service<RenderWorld>().cameras, this); }

}  // namespace platform

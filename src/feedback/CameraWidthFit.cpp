/*
 * Recomputes the camera's vertical angle every late frame, so a changed screen shape takes effect
 * without any event.
 */
#include "feedback/CameraWidthFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace game {

float CameraWidthFit::VerticalFor(float fieldOfView, float minHorizontalFov, float aspect) {
  if (aspect <= 0.0f) return fieldOfView;
  const float halfAcross = glm::radians(minHorizontalFov) * 0.5f;
  // At 30 degrees across and aspect 0.5 this gives about 56.4, which beats 46; at aspect 1 it
  // gives 30, so 46 stays.
  const float needed = glm::degrees(2.0f * std::atan(std::tan(halfAcross) / aspect));
  return std::clamp(std::max(fieldOfView, needed), 1.0f, 120.0f);
}

void CameraWidthFit::LateUpdate() {
  if (auto* camera = GetComponent<platform::Camera>())
    camera->fieldOfView = VerticalFor(m_FieldOfView, m_MinHorizontalFov, camera->aspect());
}

}  // namespace game

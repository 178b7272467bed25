/*
 * Accumulates the angle in its own copy, read once in Start, so changes made elsewhere to the
 * rectangle's rotation are overwritten on the next update.
 */
#include "frontend/UIAutoRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

void UIAutoRotate::Start() {
  m_RectTransform = GetComponent<platform::RectTransform>();
  if (m_RectTransform) m_Rotation = m_RectTransform->localEulerAngles();
}

void UIAutoRotate::Update() {
  m_Rotation.z += platform::Time::deltaTime() * m_Speed.z;
  if (platform::RectTransform* rect = m_RectTransform.Get()) rect->SetLocalEulerAngles(m_Rotation);
}

}  // namespace game
